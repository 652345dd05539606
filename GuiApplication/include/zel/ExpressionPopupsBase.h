#pragma once

#include <zel/ExpressionPopupsIF.h>
#include <zel/IExpressionPopupEditor.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <map>
#include <vector>

class QAction;

// A vocabulary menu that knows its kind.
class ZELGUIAPPLICATION_EXPORT ExpressionPopupMenu : public QMenu
{
public:
    ExpressionPopupMenu(ExpressionPopupsIF::EPMenuType type, QWidget* parent);

    ExpressionPopupsIF::EPMenuType type() const { return m_type; }

private:
    ExpressionPopupsIF::EPMenuType m_type;
};

// The insertion target while no editor is registered: it ignores everything.
class ZELGUIAPPLICATION_EXPORT DummyEditor final : public IExpressionPopupEditor
{
public:
    void insertText(const QString&, int) override {}
    void setFocus() override {}
};

// The pop-up provider every application derives its own from: it creates one
// menu per available type on first use, fills a menu through populateMenu
// each time it is about to show, and inserts a chosen entry into the editor
// registered last. A hidden widget that only receives its menus' signals.
class ZELGUIAPPLICATION_EXPORT ExpressionPopupsBase : public QWidget, public ExpressionPopupsIF
{
    Q_OBJECT
    Q_INTERFACES(ExpressionPopupsIF)

public:
    explicit ExpressionPopupsBase(QWidget* parent = nullptr, const char* name = nullptr);
    // The type menus become children of menuParent.
    ExpressionPopupsBase(QMenu* menuParent, QWidget* parent, const char* name);
    ~ExpressionPopupsBase() override;

    // Fills the type's menu (getMenuForType) with createExpressionPopupAction's actions.
    virtual void populateMenu(EPMenuType type) = 0;
    // Appends the types for which menus are created, in creation order.
    virtual void getAvailableMenusImpl(std::vector<EPMenuType>& types) = 0;

    void registerEditor(IExpressionPopupEditor* editor) override;
    void unregisterLastEditor() override;
    void assocPopupToButton(const EPMenuType& type, QPushButton* button) override;
    void addPopupToMenu(const EPMenuType& type, QMenu* menu) override;
    void addOtherMenu(const QString& title, QMenu* menu, QMenu* other) override;

protected:
    virtual QString getMenuTitleForTypeImpl(EPMenuType type);
    virtual QString getMenuIconNameForTypeImpl(EPMenuType type);
    // Creates the menus of all available types; a second call replaces them in the map.
    virtual void initialize(QWidget* menuParent);

    void getTopLevelMenuTypes(std::vector<EPMenuType>& types) override;

    // An action, owned by parent, that inserts the text with the offset when chosen.
    QAction* createExpressionPopupAction(QWidget* parent, const QString& label, const QString& text, int offset);
    void insertTextIntoEditor(const QString& text, int offset);
    QMenu* getMenuForType(EPMenuType type) const; // null when the type has no menu
    void setMenuForType(EPMenuType type, QMenu* menu);

private Q_SLOTS:
    void aboutToShowMenu();
    void actionSelected();

private:
    // A registration. An editor that is a QObject is watched, so that a
    // destroyed one is never called.
    struct Registration
    {
        IExpressionPopupEditor* editor;
        QPointer<QObject> watch;
        bool watched;

        bool alive() const { return !watched || watch; }
    };

    QString getMenuTitleForType(EPMenuType type);
    QIcon getMenuIconForType(EPMenuType type);
    void createAvailableMenus();
    void getAvailableMenus(std::vector<EPMenuType>& types);
    void initializeOnce();
    void dropDestroyedEditors();
    IExpressionPopupEditor* target() const;

    QWidget* m_menuParent;
    bool m_initialised = false;
    DummyEditor m_dummyEditor;
    std::deque<Registration> m_editors; // the bottom entry is the DummyEditor
    std::map<EPMenuType, QPointer<QMenu>> m_menus; // children of the menu parent
    std::vector<QPointer<QMenu>> m_parentlessMenus; // owned: created without a menu parent
};
