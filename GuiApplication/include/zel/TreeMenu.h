#pragma once

#include <zel/KSLPath.h>
#include <zel/TreeActionContainer.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QPoint;
class QWidget;
class TreeView;

namespace zel {

class MenuSource;
class PathContextAction;

// The pop-up menu of a tree view for one selection. The menu source fills it
// just before it is first shown (or asked whether it is empty); entries are
// enabled by their action's applicability, toggleable actions carry a check
// mark, sub-menus are filled by the same source when they open, and the
// chosen entry runs its action on the selection. The menu widget goes with
// this object.
class ZELGUIAPPLICATION_EXPORT TreeMenu : public QObject, public TreeActionContainer
{
    Q_OBJECT

public:
    // The menu widget is a Qt child of parent; source and view are not owned.
    TreeMenu(const std::string& menuName, ::TreeView* view, const std::vector<KSLPath>& selection,
             MenuSource* source, QWidget* parent = nullptr, const char* name = nullptr);
    // The same, keeping the selection given without copying it.
    TreeMenu(const std::string& menuName, ::TreeView* view, std::vector<KSLPath>&& selection, MenuSource* source,
             QWidget* parent = nullptr, const char* name = nullptr);
    ~TreeMenu() override;

    void exec(const QPoint& globalPos); // modal
    // Fills the menu when it was not filled yet; whether it holds no entry at all.
    virtual bool checkIsEmpty();
    // Before the entry named before; at the end when before is empty or names none.
    virtual void insertAction(const std::string& name, QIcon icon, const std::string& tip,
                              refcnt_ptr<PathContextAction> action, const std::string& before);
    void insertSubMenu(const std::string& subMenuName, const std::string& text, QIcon icon,
                       const std::string& further, const std::string& before,
                       const std::vector<KSLPath>& selection);

    void addAction(const std::string& name, QIcon icon, const std::string& tip,
                   refcnt_ptr<PathContextAction> action) override;
    void addSubMenu(const std::string& subMenuName, const std::string& text, QIcon icon,
                    const std::string& further, const std::vector<KSLPath>& selection) override;
    void addSeparator() override;
    bool isToggleableActionOn(PathContextAction* action) override;
    void setToggleableActionOn(refcnt_ptr<PathContextAction> action, bool on) override;

    // The external path of the view's model for an internal one; the empty
    // path (and an expectation report) when the model gives none.
    KSLPath intToExtObjectPath(const KSLPath& path) const;

    QMenu* menu() const { return m_menu; }

private Q_SLOTS:
    void fillInMenu();
    void runAction(QAction* entry);

private:
    using Selection = std::shared_ptr<const std::vector<KSLPath>>;
    TreeMenu(const std::string& menuName, ::TreeView* view, Selection selection, MenuSource* source,
             QWidget* parent, const char* name);
    QAction* entryNamed(const std::string& name) const; // null for the empty name or none

    QPointer<QMenu> m_menu; // may go first with its parent widget
    std::string m_menuName;
    MenuSource* m_source;
    ::TreeView* m_view;
    // Shared with the sub-menus that the source gives this menu's own selection.
    Selection m_selection;
    bool m_filled = false;
    std::map<QAction*, std::pair<refcnt_ptr<PathContextAction>, std::string>> m_entries;
};

} // namespace zel
