#pragma once

#include <zel/KSLPath.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <string>
#include <vector>

namespace zel {

class PathContextAction;

// Makes the context actions of one tree: the standard ones (copy, paste,
// delete, rename, duplicate, expand and collapse) and the application's
// insert and edit actions. The flags of insertAction and editAction mean
// what the application says; the factory passes them on.
class ZELGUIAPPLICATION_EXPORT StandardTreeActionFactoryBase
{
public:
    StandardTreeActionFactoryBase() = default;
    StandardTreeActionFactoryBase(const StandardTreeActionFactoryBase&) = default;
    StandardTreeActionFactoryBase& operator=(const StandardTreeActionFactoryBase&) = default;

    virtual refcnt_ptr<PathContextAction> insertAction(const KSLPath& path, const std::string& type, bool, bool) = 0;
    virtual refcnt_ptr<PathContextAction> deleteAction() = 0;
    virtual refcnt_ptr<PathContextAction> editAction(const KSLPath& path, bool) = 0;
    virtual refcnt_ptr<PathContextAction> editAction(bool) = 0;
    virtual refcnt_ptr<PathContextAction> copyAction() = 0;
    virtual refcnt_ptr<PathContextAction> pasteAction(bool automaticName) = 0;
    // The selection only chooses the type whose name rules the action gets.
    virtual refcnt_ptr<PathContextAction> duplicateAction(const std::vector<KSLPath>& selection,
                                                          bool automaticName) = 0;
    virtual refcnt_ptr<PathContextAction> renameAction(const std::vector<KSLPath>& selection, bool inPlace) = 0;
    virtual refcnt_ptr<PathContextAction> expandCollapseBranchAction(bool expand) = 0;

protected:
    virtual ~StandardTreeActionFactoryBase() = default;
};

} // namespace zel
