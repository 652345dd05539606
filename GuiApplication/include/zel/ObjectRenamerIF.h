#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>

// Supplied by the applications: renames an object, sending whatever command
// their engine needs.
class ZELGUIAPPLICATION_EXPORT ObjectRenamerIF
{
public:
    ObjectRenamerIF() = default;
    ObjectRenamerIF(const ObjectRenamerIF&) = default;
    ObjectRenamerIF& operator=(const ObjectRenamerIF&) = default;
    virtual ~ObjectRenamerIF() = default;

    // newName is the object's new name, not a path.
    virtual void rename(const zel::KSLPath& path, const QString& newName) = 0;
};
