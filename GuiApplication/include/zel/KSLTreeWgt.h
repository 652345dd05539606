#pragma once

#include <zel/KSLTreeAdaptor.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>
#include <QString>

#include <map>

class QAction;
class QFrame;
class QMenu;
class QPoint;
class QTreeWidgetItem;

namespace zel {
class NameValidatorIF;
}

// The KSL object tree with named actions: each action has an entry in a
// pop-up menu that opens on a right click and, unless it is pop-up only, a
// tool button in a column beside the tree. An availability rule, narrowed by
// an optional filter and a per-path check, enables or disables both whenever
// the selection changes. The constructor can make the standard actions (new,
// edit, edit in the command editor, duplicate, delete); subclasses implement
// their handlers and add actions of their own. Duplicating is done here: it
// asks for a name and sends the engine a copy command.
//
// Actions are keyed by their untranslated names; entries and tips show the
// translated texts.
class ZELGUIAPPLICATION_EXPORT KSLTreeWgt : public KSLTreeAdaptor
{
    Q_OBJECT

public:
    // When an action is enabled; the values are part of the interface, and
    // any other value disables the action at every selection change.
    enum ActionAvailability : int {
        Always = 0, // left alone by selection changes
        AnySelection = 1, // something selected, every selected path passing the checks
        SingleSelection = 2, // one object selected, the current path passing the checks
        SingleNonSingleton = 3, // as SingleSelection, and the current object's name is not its type
        Never = 4, // left alone by selection changes
        FiltersOnly = 5 // the checks alone, asked with a null path
    };

    using AvailabilityFilter = bool (*)(const QString& path);
    using PathCheck = bool (KSLTreeWgt::*)(const QString& path);

    // What a caller fills to add an action.
    struct Action
    {
        QString name; // key, menu text and the tool button's object name
        QString toolTip; // null: the name
        QObject* receiver = nullptr; // null: the widget itself
        QString slot; // a SLOT() signature ("1newObject()"); null: nothing connected
        QString disableSignal; // a SIGNAL() of the widget carrying a bool, to the button's setDisabled
        QString icon; // pixmap name of the entry and the button; empty: none
        QString disabledIcon; // pixmap name for the disabled button; empty: none
        bool popupOnly = false; // no tool button
        bool checkable = false; // a checkable menu entry
        ActionAvailability availability = Always;
        AvailabilityFilter filter = nullptr;
        PathCheck pathCheck = nullptr;
    };

    // One entry of the action table.
    struct ActionInfo
    {
        QAction* popupItem = nullptr;
        QWidget* toolButton = nullptr; // null for pop-up-only actions
        ActionAvailability availability = Always;
        AvailabilityFilter filter = nullptr;
        PathCheck pathCheck = nullptr;
    };

    static const char* const c_NewAction;
    static const char* const c_EditAction;
    static const char* const c_EditInKSLAction;
    static const char* const c_DuplicateAction;
    static const char* const c_DeleteAction;

    explicit KSLTreeWgt(QWidget* parent = nullptr, const char* name = nullptr, bool withActions = true,
                        bool withDuplicate = false);
    ~KSLTreeWgt() override;

    using KSLObjectWidget::editObject; // the editObject() slot below does not hide the path one

    void setNameValidator(const zel::NameValidatorIF* validator); // not owned; null: none
    bool addSeperator(); // at the end of the pop-up menu; false when there is no menu
    void addAction(const Action& action);
    // Before the entry and button of the action named before (empty: at the
    // end). A taken name shows an error box and changes nothing; an unknown
    // before throws zel::internal::badParam and changes nothing.
    void insertAction(const Action& action, const QString& before);
    // Unknown names throw zel::internal::badParam. Always and Never act at
    // once; the other rules and filters at the next selection change.
    void setAvailability(const QString& name, ActionAvailability availability);
    void setAvailabilityFilter(const QString& name, AvailabilityFilter filter);
    // New, Edit, Duplicate and Delete, those of them the widget has.
    void setStandardAvailability(ActionAvailability availability);
    void setStandardAvailabilityFilter(AvailabilityFilter filter);

public Q_SLOTS:
    void hideToolBar(bool p_vis);
    void showToolBar(bool p_isVisible);
    void createToolBar(); // hidden until shown; once
    void createPopupMenu(); // once

Q_SIGNALS:
    // For subclasses: checks or unchecks a menu entry.
    void setPopupItemCheckedSignal(QString p_name, bool p_checked);
    // After a copy command for the new object at that tree path was sent.
    void creatingNewObject(QString p_path);

protected:
    const zel::NameValidatorIF* getNameValidator() const { return m_validator; }
    bool isPopupItemChecked(const QString& name) const;
    // The engine's path of a tree path; the tree path unchanged by default.
    virtual QString treePathToGlobalPath(const QString& path) const;

protected Q_SLOTS:
    virtual void newObject() = 0;
    virtual void editObject() = 0;
    virtual void editObjectInCommandEditor() = 0;
    virtual void deleteObject() = 0;
    // Asks for a name for a copy of the first selected object and has the engine make it.
    virtual void duplicateObject();
    virtual bool canEditPath(const QString& p_path);
    virtual bool canEditPathKSL(const QString& p_path);
    // Runs the pop-up menu at the global position, also where no item is.
    virtual void showPopup(QTreeWidgetItem* p_item, const QPoint& p_pos, int p_i);
    void setActionEnabled(const QString& p_action, bool p_enabled); // unknown names: nothing
    void setPopupItemChecked(const QString& p_name, bool p_checked); // unknown names: nothing
    bool updateWidgetState(bool p_noneSelected) override;

private:
    using ActionTable = std::map<QString, ActionInfo>;

    void addStandardActions(bool withDuplicate);
    ActionTable::iterator findAction(const QString& name, const char* function);
    bool isEnabledFor(const ActionInfo& info, bool noneSelected, bool severalSelected);
    bool passesChecks(const ActionInfo& info, const QString& path);
    QAction* addPopupItem(const Action& action, const QString& before);
    QWidget* addToolButton(const Action& action, const QString& before);

    ActionTable m_actions;
    QPointer<QMenu> m_popupMenu;
    QPointer<QFrame> m_toolBar;
    const zel::NameValidatorIF* m_validator = nullptr;
};
