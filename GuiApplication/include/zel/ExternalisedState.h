#pragma once

#include <zel/ObjectStateProvider.h>
#include <zel/ObjectStateUser.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <map>

namespace zel {

// An in-memory store of object state: object key -> value key -> texts, both
// keys case-sensitive. Every value is held as a list of texts; a QString, an
// int or a bool as a list of one. The typed operations go through the virtual
// list and QString ones, so a derived store that overrides those changes all types.
class ZELGUIAPPLICATION_EXPORT ExternalisedState : public ObjectStateProvider, public ObjectStateUser
{
public:
    ExternalisedState();
    ExternalisedState(const ExternalisedState& other);
    ExternalisedState& operator=(const ExternalisedState& other);
    ~ExternalisedState() override;

    bool isStateAvailable(const QString& objectKey) const override;
    bool value(const QString& objectKey, const QString& valueKey, QStringList& value) const override;
    // The whole text must read as a decimal integer, blanks allowed before it;
    // a stored empty text gives true and leaves the output alone.
    bool value(const QString& objectKey, const QString& valueKey, int& value) const override;
    // True whenever a value is stored, whatever its text says.
    bool value(const QString& objectKey, const QString& valueKey, bool& value) const override;
    // The first text of the stored list.
    bool value(const QString& objectKey, const QString& valueKey, QString& value) const override;

    void setValue(const QString& objectKey, const QString& valueKey, const QStringList& value) override;
    void setValue(const QString& objectKey, const QString& valueKey, int value) override;
    void setValue(const QString& objectKey, const QString& valueKey, bool value) override;
    void setValue(const QString& objectKey, const QString& valueKey, const QString& value) override;

    void clear();
    bool isEmpty() const;

private:
    std::map<QString, std::map<QString, QStringList>> m_state;
};

} // namespace zel
