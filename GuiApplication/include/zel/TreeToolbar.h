#pragma once

#include <zel/KSLPath.h>
#include <zel/TreeActionContainer.h>
#include <zel/TreeViewObserver.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QFrame>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;
class TreeView;

namespace zel {

class IconProvider;
class MenuSource;
class PathContextAction;

// A column of tool buttons beside a tree view, one per action a menu source
// puts in (filled once, with no selection). Each button is enabled by its
// action's applicability to the selection the view last reported, and runs
// its action on the view's selection at the moment it is pressed. Only plain
// actions fit: sub-menus, separators and toggleable entries are refused.
class ZELGUIAPPLICATION_EXPORT TreeToolbar : public QFrame, public TreeViewObserver, public TreeActionContainer
{
    Q_OBJECT

public:
    // Observes the view until either goes; the icon provider is kept, not owned.
    TreeToolbar(::TreeView* view, IconProvider* iconProvider, QWidget* parent = nullptr, const char* name = nullptr);
    ~TreeToolbar() override;

    // Asks the source for the actions of the named menu with an empty selection.
    void fillFromSource(const std::string& menuName, MenuSource* source);
    // Before the button named before; at the bottom when before is empty or
    // names none (the latter reported). A name already taken is reported and
    // keeps its first button and action.
    void insertAction(const std::string& name, QIcon icon, const std::string& tip,
                      refcnt_ptr<PathContextAction> action, const std::string& before);
    // Throws data::notFound for a name without a button.
    refcnt_ptr<PathContextAction> action(const std::string& name) const;
    // The external path of the view's model for an internal one; the empty
    // path (and an expectation report) when the model gives none.
    KSLPath intToExtObjectPath(const KSLPath& path) const;

    void addAction(const std::string& name, QIcon icon, const std::string& tip,
                   refcnt_ptr<PathContextAction> action) override;
    // Refused: reported, nothing changes.
    void addSubMenu(const std::string& subMenuName, const std::string& text, QIcon icon,
                    const std::string& further, const std::vector<KSLPath>& selection) override;
    void addSeparator() override; // refused
    bool isToggleableActionOn(PathContextAction* action) override; // always false
    void setToggleableActionOn(refcnt_ptr<PathContextAction> action, bool on) override; // refused

    void onTreeViewSelectionChange(const ::TreeView* origin, const std::vector<KSLPath>& selection) override;
    void onTreeViewDestroyed(const ::TreeView* origin) override;

private Q_SLOTS:
    void runAction(std::string p_name);

private:
    void setActionEnabled(const std::string& name, bool enabled);

    ::TreeView* m_tree; // null once the view has gone
    IconProvider* m_iconProvider;
    std::map<std::string, std::pair<QWidget*, refcnt_ptr<PathContextAction>>> m_actionInfoMap;
    QVBoxLayout* m_barLayout;
};

} // namespace zel
