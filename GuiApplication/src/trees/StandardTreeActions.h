#pragma once

#include <zel/KSLPath.h>
#include <zel/PathContextAction.h>
#include <zel/refcnt_ptr.h>

#include <string>
#include <vector>

class ObjectRenamerIF;

namespace zel {

class EIKSLTreeController;
class NameValidatorIF;
class TreeAndLeafReadModel;
class TreeBranchController;

// The standard tree actions that StandardTreeActionFactory makes. Selections
// hold the model's internal paths; a path is converted to its external form
// only where it is named to the engine. Copy and paste share the factory's
// copied path by reference.

// Puts one object, not among the invalid copy paths, on the clipboard.
class StandardCopyAction : public PathContextAction
{
public:
    StandardCopyAction(KSLPath& copiedPath, std::vector<KSLPath> invalidCopyPaths);

    bool isApplicable(const std::vector<KSLPath>& selection) override;
    void run(const std::vector<KSLPath>& selection, QWidget* parent) override;

private:
    KSLPath& m_copiedPath;
    std::vector<KSLPath> m_invalidCopyPaths; // sorted
};

// Copies the clipboard's object under the one selected object. The copy keeps
// its name where that is free, otherwise gets a copy name or asks the user.
class StandardPasteAction : public PathContextAction
{
public:
    StandardPasteAction(KSLPath& copiedPath, NameValidatorIF* validator, EIKSLTreeController* controller,
                        bool automaticName, refcnt_ptr<const TreeAndLeafReadModel> model, std::string formatRE);

    bool isApplicable(const std::vector<KSLPath>& selection) override;
    void run(const std::vector<KSLPath>& selection, QWidget* parent) override;

private:
    bool newName(const KSLPath& target, const KSLPath& externalTarget, QWidget* parent, std::string& name) const;

    KSLPath& m_copiedPath;
    NameValidatorIF* m_validator;
    EIKSLTreeController* m_controller;
    bool m_automaticName;
    refcnt_ptr<const TreeAndLeafReadModel> m_model;
    std::string m_formatRE;
};

// Deletes the selected objects with one command, without asking.
class StandardDeleteAction : public PathContextAction
{
public:
    StandardDeleteAction(refcnt_ptr<const TreeAndLeafReadModel> model, EIKSLTreeController* controller);

    bool isApplicable(const std::vector<KSLPath>& selection) override;
    void run(const std::vector<KSLPath>& selection, QWidget* parent) override;

private:
    refcnt_ptr<const TreeAndLeafReadModel> m_model;
    EIKSLTreeController* m_controller;
};

// Renames one object that is not a singleton, in the tree's own editor or
// through the name dialog and the renamer. It sends nothing to the engine itself.
class StandardRenameAction : public PathContextAction
{
public:
    StandardRenameAction(ObjectRenamerIF* renamer, TreeBranchController* branchController, bool inPlace,
                         refcnt_ptr<const TreeAndLeafReadModel> model, NameValidatorIF* validator,
                         std::string formatRE);

    bool isApplicable(const std::vector<KSLPath>& selection) override;
    void run(const std::vector<KSLPath>& selection, QWidget* parent) override;

private:
    ObjectRenamerIF* m_renamer;
    TreeBranchController* m_branchController;
    bool m_inPlace;
    refcnt_ptr<const TreeAndLeafReadModel> m_model;
    NameValidatorIF* m_validator;
    std::string m_formatRE;
};

// Copies one object beside itself under a copy name or one the user gives.
class StandardDuplicateAction : public PathContextAction
{
public:
    StandardDuplicateAction(bool automaticName, std::vector<std::string> noDuplicateTypes, std::string formatRE,
                            EIKSLTreeController* controller, NameValidatorIF* validator,
                            refcnt_ptr<const TreeAndLeafReadModel> model);

    bool isApplicable(const std::vector<KSLPath>& selection) override;
    void run(const std::vector<KSLPath>& selection, QWidget* parent) override;

private:
    bool m_automaticName;
    std::vector<std::string> m_noDuplicateTypes; // sorted by the factory
    std::string m_formatRE;
    EIKSLTreeController* m_controller;
    NameValidatorIF* m_validator;
    refcnt_ptr<const TreeAndLeafReadModel> m_model;
};

// Opens (or closes) each selected object and its direct children.
class StandardExpandCollapseAction : public PathContextAction
{
public:
    StandardExpandCollapseAction(TreeBranchController* branchController, bool expand);

    bool isApplicable(const std::vector<KSLPath>& selection) override;
    void run(const std::vector<KSLPath>& selection, QWidget* parent) override;

private:
    TreeBranchController* m_branchController;
    bool m_expand;
};

} // namespace zel
