#pragma once

#include "DemoTreeActionFactory.h"
#include "DemoTreeActions.h"

#include <zel/MenuSource.h>
#include <zel/PathContextAction.h>
#include <zel/TreeBranchController.h>
#include <zel/refcnt_ptr.h>

class ObjectRenamerIF;
class ObjectTreeView;

// The actions of the demo's object tree and its context menu: Edit, Edit in
// Command Editor, Visible (checked when every selected object is visible),
// Rename (in place) and Rename... (in the name dialog), for one object that
// is not a singleton; Copy, Paste, Duplicate and Delete; Expand and Collapse
// (the object and its direct children); and a "Selection" sub-menu with the
// tree's three selection modes. All but Visible and the selection modes are
// the standard actions of a DemoTreeActionFactory. The tree also runs edit on
// double click and Return, show and hide from the Visibility boxes, delete on
// the Delete key and the in-place rename on F2. Its toolbar ("Tree Tools")
// holds New (the object list's new-object dialog), Copy, Paste, Duplicate and Delete.
class DemoTreeMenuSource : public zel::MenuSource
{
public:
    static const char* const c_selectionMenu; // "Selection"
    static const char* const c_toolbarMenu; // "Tree Tools": the buttons beside the tree

    // The renamer carries renames out; not owned.
    DemoTreeMenuSource(ObjectTreeView* tree, zel::refcnt_ptr<const zel::TreeAndLeafReadModel> model,
                       ObjectRenamerIF* renamer);

    void fill(zel::TreeActionContainer* container, const std::string& menuName,
              const std::vector<zel::KSLPath>& selection, std::vector<zel::KSLPath>& extra) override;

    zel::refcnt_ptr<zel::PathContextAction> editAction() const { return m_edit; }
    zel::refcnt_ptr<zel::PathContextAction> deleteAction() const { return m_delete; }
    zel::refcnt_ptr<zel::PathContextAction> showAction() const { return m_show; }
    zel::refcnt_ptr<zel::PathContextAction> hideAction() const { return m_hide; }
    // The tree's in-place editor on the selected object, which must be shown.
    zel::refcnt_ptr<zel::PathContextAction> renameInPlaceAction() const { return m_renameInPlace; }
    zel::refcnt_ptr<zel::PathContextAction> copyAction() const { return m_copy; }
    zel::refcnt_ptr<zel::PathContextAction> pasteAction() const { return m_paste; }
    zel::refcnt_ptr<zel::PathContextAction> duplicateAction() const { return m_duplicate; }
    DemoTreeActionFactory& factory() { return m_factory; }

private:
    using Paths = std::vector<zel::KSLPath>;

    bool isOneObject(const Paths& selection) const;
    bool areObjects(const Paths& selection) const; // at least one, parameter rows none
    bool isOneNamedObject(const Paths& selection) const; // one object, not a singleton
    bool haveVisibility(const Paths& selection) const;
    bool areVisible(const Paths& selection) const;
    void setVisible(const Paths& selection, bool on) const;
    // Runs the action once the menu has closed, over the tree: the dialog it
    // opens must not have the menu, which goes with its widget, as parent.
    zel::refcnt_ptr<zel::PathContextAction> afterMenu(zel::refcnt_ptr<zel::PathContextAction> action,
                                                      DemoPathAction::Test applicable) const;
    zel::refcnt_ptr<zel::PathContextAction> selectionModeAction(int mode) const;

    ObjectTreeView* m_tree;
    zel::TreeBranchController m_branches;
    DemoTreeActionFactory m_factory;
    zel::refcnt_ptr<zel::PathContextAction> m_new;
    zel::refcnt_ptr<zel::PathContextAction> m_edit;
    zel::refcnt_ptr<zel::PathContextAction> m_commandEdit;
    zel::refcnt_ptr<zel::PathContextAction> m_visible;
    zel::refcnt_ptr<zel::PathContextAction> m_renameInPlace;
    zel::refcnt_ptr<zel::PathContextAction> m_rename;
    zel::refcnt_ptr<zel::PathContextAction> m_renameByDialog;
    zel::refcnt_ptr<zel::PathContextAction> m_copy;
    zel::refcnt_ptr<zel::PathContextAction> m_paste;
    zel::refcnt_ptr<zel::PathContextAction> m_duplicate;
    zel::refcnt_ptr<zel::PathContextAction> m_delete;
    zel::refcnt_ptr<zel::PathContextAction> m_expand;
    zel::refcnt_ptr<zel::PathContextAction> m_collapse;
    zel::refcnt_ptr<zel::PathContextAction> m_show;
    zel::refcnt_ptr<zel::PathContextAction> m_hide;
    zel::refcnt_ptr<zel::PathContextAction> m_single;
    zel::refcnt_ptr<zel::PathContextAction> m_extended;
    zel::refcnt_ptr<zel::PathContextAction> m_hierarchical;
};
