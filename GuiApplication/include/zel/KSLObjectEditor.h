#pragma once

#include <zel/KSLCommandState.h>
#include <zel/KSLObjectWidget.h>
#include <zel/ParamMap.h>
#include <zel/ReentrancyGate.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>

class ParamPanel;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// Edits one object of the engine's object tree, named by its type, its name
// and the path of its parent, in parameter panels (tab pages or side by side)
// above an optional row of Apply, Reset and Defaults buttons. The panels see
// the object's state keyed by paths relative to the object (the empty key is
// the object itself); the editor turns them into full paths when it applies
// and back when it reads. It re-reads whenever the engine interface emits notify().
class ZELGUIAPPLICATION_EXPORT KSLObjectEditor : public KSLObjectWidget
{
    Q_OBJECT
    // For the rows inside, which sit below the editors and do not know this class.
    Q_PROPERTY(QString path READ getPath)

public:
    // Tells the refusal and answers true when the state the next apply would
    // send cannot be carried by its command (see applyState); sends nothing.
    bool refusesApply() const;
    // name: the object as "TYPE:name"; it is also the Qt object name. A new
    // object (isNew) is filled with its type's defaults once the event loop runs.
    explicit KSLObjectEditor(QWidget* parent = nullptr, const char* name = nullptr,
                             QString parentPath = QString(), bool showButtons = true,
                             const QString& action = QString(), bool isNew = false, bool useTabs = true,
                             Qt::WindowFlags flags = Qt::WindowFlags(), bool includeChildren = false);
    ~KSLObjectEditor() override;

    // Identity.
    void setType(const QString& type);
    const QString& getType() const { return m_type; }
    void setName(const QString& name); // also the name of every panel
    const QString& getName() const { return m_name; }
    void setParentPath(const QString& parentPath); // the panels get it untrimmed
    const QString& getParentPath() const { return m_parentPath; }
    void setTypeName(const QString& typeName); // "TYPE:name"; the panels keep their names
    QString getTypeName() const; // "TYPE:name", or the bare type (singleton) or name
    void setPath(const QString& path);
    QString getPath() const; // parent path, "/" and the type-and-name text

    // Shows another existing object: marks the state applied and re-reads.
    void updateKSLFrom(const QString& name);
    void updateKSLFromPath(const QString& path);

    // Panels and appearance.
    void addPanel(ParamPanel* panel, const QString& name, bool showTab);
    void setCaptionEnabled(bool enabled);
    void setCaptionText(const QString& text);
    void setApplyButtonText(const QString& text);
    void showResetButton(bool show);
    void setDescription(const QString& description) { m_description = description; }
    const QString& getDescription() const { return m_description; }
    void setKSLValidation(bool validate) { m_kslValidation = validate; }
    bool getKSLValidation() const { return m_kslValidation; }

    // Applying and reading.
    void setAction(const QString& action) { m_action = action; }
    void disableApplyState() { m_applyDisabled = true; } // for the editor's life
    void stopReceivingKSLUpdates(bool stop) { m_receiveUpdates = !stop; }
    QString getKSLParamState() const; // "name = value" lines of every panel, no object headers

    virtual void setSubObjSelected(const QString& path);
    virtual bool isValidAfterReload(); // false: the edit controller drops the editor after a reload

    // Apply, Reset and Defaults run one at a time: a click arriving while one
    // waits for the engine runs after it. isBusy: one of them runs now.
    bool isBusy() const { return m_buttonActions.isBusy(); }
    // Deletes the editor now, or, while a button's action runs, hides it and
    // deletes it once the action is done.
    void deleteWhenIdle();

    QString getHelpId() const override;

public Q_SLOTS:
    void handleUpdateKSL(); // connected to the engine interface's notify()
    void defaultState();
    void acceptAction(); // applies the editor's state
    void catchNextUpdate(); // the next notification re-reads whatever checkUpdate says
    void okState(); // applies, then emits closeDialog()

Q_SIGNALS:
    void closeDialog();
    void closeDialog(int p_val); // for subclasses; never emitted here
    void updatedKSL(); // after every fill of the panels
    void newObjectApplied(const QString& path); // once, after the first apply of a new object

protected Q_SLOTS:
    virtual void applyState(); // collects every panel's state and sends it
    virtual void resetState();
    virtual void stateChange(const QString& lines);

protected:
    void doUpdateKSL() override;
    // Tab walks the panels' rows in the order shown, then Apply, Reset, Defaults.
    void showEvent(QShowEvent* event) override;

    // Re-roots the relative state on the object's path and sends it with the
    // action. A value the command cannot carry is told and sends nothing: the
    // state is not marked applied and applyRefused() answers true.
    virtual void applyState(ParamCollection& state, QStringList& deleted);
    // The last apply was refused; an override of applyState that refuses the state sets it.
    bool applyRefused() const { return m_applyRefused; }
    void setApplyRefused(bool refused) { m_applyRefused = refused; }
    virtual bool hasDefaultState();
    virtual void getDefaultState(ParamMap& defaults);
    virtual void setDefaultGuiState();
    virtual void setState(const ParamCollection& state); // re-keys relative to the object, fills the panels
    virtual void setState(const ParamMap& state);
    virtual void updateRanges();
    virtual void updateUnits();
    virtual void updateAction(); // runs just before sending, to set the action text

    QPushButton* getApplyButton() const; // each button is null when the editor has none
    QPushButton* getResetButton() const;
    QPushButton* getDefaultButton() const;
    void setStateApplied(bool applied) { m_stateApplied = applied; }
    bool isStateApplied() const { return m_stateApplied; }
    void includeChildren(bool include) { m_includeChildren = include; }
    const QString& action() const { return m_action; }

    // The state of every panel, in ascending order of panel name.
    void collectPanelState(ParamCollection& state, QStringList& deleted) const;
    // The command of the relative state, re-rooted on the object's path, made whole or refused.
    zel::KSLMade<zel::KSLCommandState> makeCommand(const ParamCollection& state, const QStringList& deleted) const;
    // Hands the state to every panel with automatic apply held off, then emits updatedKSL.
    void fillPanels(const ParamCollection& state);

private:
    virtual void updatePath();
    void updateCaption();
    QString rootedPath() const; // the path with a leading "/"

    QVBoxLayout* m_layout;
    std::map<QString, ParamPanel*> m_panels;
    QPointer<QTabWidget> m_tabs;
    QWidget* m_panelRow = nullptr;
    QString m_name;
    QString m_parentPath;
    QString m_type;
    QString m_description;
    QPointer<QPushButton> m_apply;
    QPointer<QPushButton> m_reset;
    QPointer<QPushButton> m_defaults;
    bool m_showButtons;
    QString m_action;
    bool m_kslValidation = true;
    bool m_catchNextUpdate = false;
    bool m_applyDisabled = false;
    QLabel* m_caption;
    bool m_captionEnabled = false;
    QString m_captionText;
    bool m_includeChildren;
    bool m_receiveUpdates = true;
    bool m_stateApplied;
    bool m_applyRefused = false;
    ReentrancyGate m_buttonActions;
};
