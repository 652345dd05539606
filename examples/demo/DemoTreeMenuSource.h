#pragma once

#include <zel/MenuSource.h>
#include <zel/PathContextAction.h>
#include <zel/refcnt_ptr.h>

class ObjectTreeView;

// The actions of the demo's object tree and its context menu: Edit, Edit in
// Command Editor, Visible (checked when every selected object is visible),
// Rename (in place, for one object that is not a singleton) and a "Selection"
// sub-menu with the tree's three selection modes. The tree also runs edit on
// double click and Return, show and hide from the Visibility boxes, and
// delete on the Delete key.
class DemoTreeMenuSource : public zel::MenuSource
{
public:
    static const char* const c_selectionMenu; // "Selection"
    static const char* const c_toolbarMenu; // "Tree Tools": the buttons beside the tree

    explicit DemoTreeMenuSource(ObjectTreeView* tree);

    void fill(zel::TreeActionContainer* container, const std::string& menuName,
              const std::vector<zel::KSLPath>& selection, std::vector<zel::KSLPath>& extra) override;

    zel::refcnt_ptr<zel::PathContextAction> editAction() const { return m_edit; }
    zel::refcnt_ptr<zel::PathContextAction> deleteAction() const { return m_delete; }
    zel::refcnt_ptr<zel::PathContextAction> showAction() const { return m_show; }
    zel::refcnt_ptr<zel::PathContextAction> hideAction() const { return m_hide; }

private:
    using Paths = std::vector<zel::KSLPath>;

    bool isOneObject(const Paths& selection) const;
    bool areObjects(const Paths& selection) const; // at least one, parameter rows none
    bool haveVisibility(const Paths& selection) const;
    bool areVisible(const Paths& selection) const;
    void setVisible(const Paths& selection, bool on) const;
    void deleteObjects(const Paths& selection) const;
    zel::refcnt_ptr<zel::PathContextAction> selectionModeAction(int mode) const;

    ObjectTreeView* m_tree;
    zel::refcnt_ptr<zel::PathContextAction> m_new;
    zel::refcnt_ptr<zel::PathContextAction> m_edit;
    zel::refcnt_ptr<zel::PathContextAction> m_commandEdit;
    zel::refcnt_ptr<zel::PathContextAction> m_visible;
    zel::refcnt_ptr<zel::PathContextAction> m_rename;
    zel::refcnt_ptr<zel::PathContextAction> m_delete;
    zel::refcnt_ptr<zel::PathContextAction> m_show;
    zel::refcnt_ptr<zel::PathContextAction> m_hide;
    zel::refcnt_ptr<zel::PathContextAction> m_single;
    zel::refcnt_ptr<zel::PathContextAction> m_extended;
    zel::refcnt_ptr<zel::PathContextAction> m_hierarchical;
};
