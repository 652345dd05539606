#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace zel {

// A find text matched against whole names: "*" stands for any run of
// characters (none included); there is no other wildcard and no escape.
// Unless case-sensitive, pattern and candidates are compared in lower case.
class ZELGUIAPPLICATION_EXPORT Pattern
{
public:
    explicit Pattern(const QString& text = QString(), bool caseSensitive = false);

    bool match(const QString& candidate) const;
    bool match(QStringView candidate) const;

private:
    bool matchLowered(QStringView text) const; // text in lower case unless case-sensitive

    QString m_text;
    QStringList m_pieces; // "*" or a longest run of characters without "*", in text order
    bool m_caseSensitive;
};

} // namespace zel

Q_DECLARE_METATYPE(zel::Pattern)
