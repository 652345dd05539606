#pragma once

#include <zel/KSLPath.h>
#include <zel/StandardTreeActionFactoryBase.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <memory>
#include <string>
#include <vector>

class ObjectRenamerIF;

namespace zel {

class EIKSLTreeController;
class NameValidatorIF;
class TreeAndLeafReadModel;
class TreeBranchController;

// The standard context actions of one tree, working through the engine tree
// controller, the application's renamer and the tree's branch controller.
// An application subclasses it, supplies insertActionImpl and editActionImpl,
// and usually getNameValidatorForType and getFormatREForType.
//
// The factory's copied path is the clipboard of its copy and paste actions:
// every action it makes sees the same one, the actions of another factory
// (a copy of this one included) do not.
//
// Object names go unquoted into the engine's ">copy" and ">delete" commands:
// a name holding "," or a line break breaks them. The default name pattern
// of the name dialogs excludes both; a format from getFormatREForType must
// exclude "," too. No name takes a control character (a line break or a tab
// among them) whatever the format: the name editor and dialog refuse or drop
// it, and the engine tree controller refuses a path holding one.
//
// The factory, the renamer and the branch controller must outlive every
// action made from them: the actions refer to them.
class ZELGUIAPPLICATION_EXPORT StandardTreeActionFactory : public StandardTreeActionFactoryBase
{
public:
    // Takes the controller over; the renamer and the branch controller are not owned.
    StandardTreeActionFactory(refcnt_ptr<const TreeAndLeafReadModel> model,
                              std::unique_ptr<EIKSLTreeController> controller, ObjectRenamerIF* renamer,
                              TreeBranchController* branchController);
    // Copying takes the controller away from the source, which then makes no
    // delete, paste or duplicate actions any more; the rest is copied.
    StandardTreeActionFactory(StandardTreeActionFactory& other);
    StandardTreeActionFactory& operator=(StandardTreeActionFactory& other);
    ~StandardTreeActionFactory() override;

    // Objects of these types cannot be duplicated; kept sorted.
    void setNoDuplicateTypes(const std::vector<std::string>& types);
    // These objects cannot be copied.
    void setInvalidCopyPaths(const std::vector<KSLPath>& paths);

    refcnt_ptr<PathContextAction> insertAction(const KSLPath& path, const std::string& type, bool, bool) override;
    refcnt_ptr<PathContextAction> deleteAction() override;
    refcnt_ptr<PathContextAction> editAction(const KSLPath& path, bool) override;
    refcnt_ptr<PathContextAction> editAction(bool) override;
    refcnt_ptr<PathContextAction> copyAction() override;
    refcnt_ptr<PathContextAction> pasteAction(bool automaticName) override;
    refcnt_ptr<PathContextAction> duplicateAction(const std::vector<KSLPath>& selection, bool automaticName) override;
    refcnt_ptr<PathContextAction> renameAction(const std::vector<KSLPath>& selection, bool inPlace) override;
    refcnt_ptr<PathContextAction> expandCollapseBranchAction(bool expand) override;

protected:
    // Judges new names of the type; null: the engine's lists judge them.
    virtual NameValidatorIF* getNameValidatorForType(const std::string& type);
    // The regular expression new names of the type must match; empty: the dialogs' default.
    virtual std::string getFormatREForType(const std::string& type);

    virtual refcnt_ptr<PathContextAction> insertActionImpl(const KSLPath& path, bool, bool, NameValidatorIF* validator,
                                                           const std::string& formatRE, const std::string& type,
                                                           const std::string& further) = 0;
    virtual refcnt_ptr<PathContextAction> editActionImpl(bool hasPath, const KSLPath& path, bool) = 0;
    virtual refcnt_ptr<PathContextAction> deleteActionImpl();
    virtual refcnt_ptr<PathContextAction> duplicateActionImpl(bool automaticName, NameValidatorIF* validator,
                                                              const std::string& formatRE);
    virtual refcnt_ptr<PathContextAction> renameActionImpl(bool inPlace, NameValidatorIF* validator,
                                                           const std::string& formatRE);
    virtual refcnt_ptr<PathContextAction> copyActionImpl(KSLPath& copiedPath,
                                                         const std::vector<KSLPath>& invalidCopyPaths);
    virtual refcnt_ptr<PathContextAction> pasteActionImpl(KSLPath& copiedPath, bool automaticName,
                                                          NameValidatorIF* validator, const std::string& formatRE);

private:
    // The last type of the first path; empty for none or the root.
    static std::string typeOf(const std::vector<KSLPath>& selection);

    std::vector<std::string> m_noDuplicateTypes;
    refcnt_ptr<const TreeAndLeafReadModel> m_model;
    std::unique_ptr<EIKSLTreeController> m_controller;
    TreeBranchController* m_branchController;
    ObjectRenamerIF* m_renamer;
    std::vector<KSLPath> m_invalidCopyPaths;
    KSLPath m_copiedPath; // the root while nothing has been copied
};

} // namespace zel
