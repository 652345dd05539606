#pragma once

#include <QString>
#include <QStringList>

namespace zel {

// Takes the saved state of objects: typed values under (object key, value key).
class ObjectStateUser
{
public:
    virtual ~ObjectStateUser() = default;

    virtual void setValue(const QString& objectKey, const QString& valueKey, const QStringList& value) = 0;
    virtual void setValue(const QString& objectKey, const QString& valueKey, int value) = 0;
    virtual void setValue(const QString& objectKey, const QString& valueKey, bool value) = 0;
    virtual void setValue(const QString& objectKey, const QString& valueKey, const QString& value) = 0;
};

} // namespace zel
