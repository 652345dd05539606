#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

// Pairs display aliases with the values written into KSL text, both ways.
// Lookups are exact; a text that is not mapped passes through unchanged.
class ZELGUIAPPLICATION_EXPORT AliasValueMap
{
public:
    using Pair = std::pair<QString, QString>; // (alias, value)

    void addPair(const Pair& pair); // a later pair with the same alias or value wins the lookup
    void addList(const QList<Pair>& pairs);

    QString getValue(const QString& alias) const;
    QString getAlias(const QString& value) const;

    // Every pair as added, duplicates included.
    const QStringList& getAliasList() const { return m_aliasList; }
    const QStringList& getValueList() const { return m_valueList; }
    const QList<Pair>& getList() const { return m_pairList; }

    bool empty();
    void clear();

private:
    QMap<QString, QString> m_valueToAlias;
    QMap<QString, QString> m_aliasToValue;
    QList<Pair> m_pairList;
    QStringList m_aliasList;
    QStringList m_valueList;
};
