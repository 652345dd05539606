#pragma once

#include <zel/HelpLink.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <set>
#include <vector>

class ComboParamWgt;
class FileParamWgt;
class FloatParamWgt;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class RemoteServerEditor;
class SimpleLogicalParamWgt;

// Base of every application's options dialog ("Options"): an option tree on
// the left, a stack of pages on the right and OK, Apply, the two mouse
// presets and Cancel underneath. It carries the built-in pages Common,
// Appearance, Viewer Setup, Mouse Mapping, Units and the remote server page
// (stack indexes 0 to 5), loads them from the preferences, stores them back,
// emits optionsChanged and sends changed unit settings to the engine as one
// ">setPreferences " command. Applying styles, fonts and mouse mappings is
// the application's reaction to optionsChanged.
//
// A derived dialog implements the three hooks and adds its own pages from
// stack index 6 on: it adds the page to getOptionsLayout() before inserting
// it into the stack at its index (added to a layout afterwards, a page would
// leave the stack), adds a tree item named like the page to getListView() and
// registers the name with addItemToOptionsMap. The application calls
// decorateTree once and initialize before showing the dialog.
class ZELGUIAPPLICATION_EXPORT PreferencesDialogBase : public QDialog, public HelpLink
{
    Q_OBJECT

public:
    explicit PreferencesDialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~PreferencesDialogBase() override;

    void decorateTree(); // the remote server item only when the application uses a remote host
    void initialize(); // loads the built-in pages, then the derived dialog's
    void setCurrentPanel(const QString& name); // an unregistered name does nothing
    QString getCustomUnits() const; // the "Custom Units Setting" the Units page stands for; empty unless "Custom"
    QString getHelpId() const override; // of the current page

Q_SIGNALS:
    void optionsChanged();

protected:
    virtual void doInitialize() = 0;
    virtual void doSetPreferredValuesFromWidgets() = 0;
    // May append "key = value" settings for the engine, and text sent after them.
    virtual void doApply(QStringList& settings, QString& extraText) = 0;
    virtual void doUseTarvoDefaults(); // after the family's preset was set
    virtual void doUseQXDefaults(); // after the host application's preset was set

    void keyPressEvent(QKeyEvent* event) override; // F1 shows the current page's help
    // Tab walks the page tree, the current page's rows, then the buttons.
    void showEvent(QShowEvent* event) override;

    // A name registered twice keeps its first index; the help id at the index is replaced.
    void addItemToOptionsMap(const QString& name, const QString& helpId, const int& index);
    // Changed in the current apply, or forced since the last apply.
    bool prefNeedsUpdate(const QString& key) const;
    void setForceUpdateOf(const QString& key);
    QTreeWidget*& getListView() { return m_optionTree; }
    QStackedWidget*& getOptionPanels() { return m_pages; }
    QHBoxLayout*& getOptionsLayout() { return m_optionsLayout; }

public Q_SLOTS:
    void reject() override; // Cancel, Escape, close: drops a text being typed, without a message

private Q_SLOTS:
    void okPressed();
    void apply();
    void restore();
    void cancel();
    void changeOption(QTreeWidgetItem* item, int column);
    void changeOption();
    void selectFont();
    void selectTextFont();
    void showHelp();
    void showOtherUnits();
    void aboutToShowOptionsPanel(int index);
    void updateUnits(QString);
    void useTarvoDefaults();
    void useQXDefaults();

private:
    // Frame (PreferencesDialogBase.cpp).
    QFrame* addBuiltInPage(int index, int margin, int spacing);
    void layOutFrame();
    void setPreset(const std::array<const char*, 9>& mouseFunctions);

    // Built-in pages (PreferencesDialogPages.cpp).
    void buildCommonPage();
    void buildAppearancePage();
    void buildViewerPage();
    void buildMouseMappingPage();
    void buildUnitsPage();
    void buildRemoteServerPage();
    void setWidgetsToPreferred();
    void setPreferredValuesFromWidgets();
    QString storeTemporaryDirectory(); // the notes for the user
    void updateFont();
    void updateTextFont();
    void updateUnitsCombos();
    void connectUnitsSystem(bool connectIt);

    QTreeWidget* m_optionTree;
    std::map<QString, int> m_pageIndexes;
    QStackedWidget* m_pages;
    std::vector<QString> m_panelHelpIds;
    QHBoxLayout* m_optionsLayout; // never installed: it only holds the pages
    std::set<QString> m_forceUpdateKeys;

    ComboParamWgt* m_style = nullptr;
    QFont m_appFont;
    QPushButton* m_appFontButton = nullptr;
    QFont m_textFont;
    QPushButton* m_textFontButton = nullptr;
    SimpleLogicalParamWgt* m_toolButtons = nullptr;
    SimpleLogicalParamWgt* m_doubleBuffering = nullptr;
    SimpleLogicalParamWgt* m_unlimitedZoom = nullptr;
    FloatParamWgt* m_pickTolerance = nullptr;
    std::array<ComboParamWgt*, 9> m_mouseButtons{}; // in the order of their keys
    ComboParamWgt* m_autoSave = nullptr;
    FileParamWgt* m_temporaryDirectory = nullptr;
    RemoteServerEditor* m_remoteServer = nullptr;
    ComboParamWgt* m_unitsSystem = nullptr;
    std::map<QString, ComboParamWgt*> m_quantityCombos;
    SimpleLogicalParamWgt* m_updateUnits = nullptr;
    QString m_furtherUnits; // what "More Units..." returned, until the Units page is shown again
    QStringList m_quantityNames; // of the Units page
    QPushButton* m_moreUnits = nullptr;
};
