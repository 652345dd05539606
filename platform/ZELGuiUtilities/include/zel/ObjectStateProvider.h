#pragma once

#include <QString>
#include <QStringList>

namespace zel {

// Gives back the saved state of objects. Each value() is true when a value
// was found and read; the output is left alone otherwise.
class ObjectStateProvider
{
public:
    virtual ~ObjectStateProvider() = default;

    virtual bool isStateAvailable(const QString& objectKey) const = 0;
    virtual bool value(const QString& objectKey, const QString& valueKey, QStringList& value) const = 0;
    virtual bool value(const QString& objectKey, const QString& valueKey, int& value) const = 0;
    virtual bool value(const QString& objectKey, const QString& valueKey, bool& value) const = 0;
    virtual bool value(const QString& objectKey, const QString& valueKey, QString& value) const = 0;
};

} // namespace zel
