/*
 * Drives an options dialog built on PreferencesDialogBase as a user would, with clicks, keys and
 * pasted text, then compares the stored preferences, the commands the engine received and the
 * state of the dialog. TestOptionsDialog adds one page and records what the base asks of its
 * hooks. initTestCase sets up one preference store and one engine connection for the run, and init
 * puts the stored values back before each test. Commands are measured by calling requestCount
 * before an action and commandsSince after it. Whatever answers a modal window has to be in place
 * before the action that opens it.
 */
#include "TestMain.h"
#include "numeric/RefusedNumber.h"

#include "preferences/OptionStyles.h"

#include <zel/ComboParamWgt.h>
#include <zel/ConfigStoreBase.h>
#include <zel/FileParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/LineDisplayWgt.h>
#include <zel/Preferences.h>
#include <zel/PreferencesDialogBase.h>
#include <zel/PreferencesIF.h>
#include <zel/RemoteDirGroup.h>
#include <zel/RemoteServerEditor.h>
#include <zel/SimpleLogicalParamWgt.h>
#include <zel/UnitSystemTypes.h>

#include <QComboBox>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "CerrCapture.h"
#include "ChildRun.h"
#include "EngineInterfaceFixture.h"
#include "ModalAnswerer.h"
#include "NumberRowInput.h"
#include "ScopedLocale.h"
#include "TabWalk.h"
#include "UserInput.h"
#include "VirtualDisplay.h"

#include <memory>

namespace {

// The order matters: mouseCombos gives the combos in the same order, and the presets' rows list
// their functions by it. Index 6 is Ctrl Left, which several tests use by number.
const QStringList c_mouseKeys = {"Left Button Function",         "Middle Button Function",
                                 "Right Button Function",        "Shift Left Button Function",
                                 "Shift Middle Button Function", "Shift Right Button Function",
                                 "Ctrl Left Button Function",    "Ctrl Middle Button Function",
                                 "Ctrl Right Button Function"};

// An application's options dialog: one page of its own at stack index 6, and
// hooks that record what the base asks of them.
class TestOptionsDialog : public PreferencesDialogBase
{
public:
    // Adds the page, its help id and its tree item before initialize(), which leads to
    // doInitialize. Called from this constructor, the virtual hook reaches the override below;
    // from the base's constructor it would not. The counters already have their zeros when this
    // body runs, so the count made here is kept.
    TestOptionsDialog() : PreferencesDialogBase(nullptr, "options")
    {
        auto* page = new QFrame(getOptionPanels());
        page->setObjectName(QStringLiteral("own page"));
        getOptionsLayout()->addWidget(page);
        // QStackedWidget appends when the index is past its end, so the page gets index 6 because
        // the base has already made pages 0 to 5. The index registered below must be the same.
        getOptionPanels()->insertWidget(6, page);
        addItemToOptionsMap(QStringLiteral("Own Page"), QStringLiteral("Own:Page"), 6);
        decorateTree();
        // Added after decorateTree, so the item comes last at the top level. Its text equals the
        // name registered above, by which setCurrentPanel finds it.
        new QTreeWidgetItem(getListView(), QStringList{QStringLiteral("Own Page")});
        initialize();
    }

    using PreferencesDialogBase::addItemToOptionsMap;
    using PreferencesDialogBase::getListView;
    using PreferencesDialogBase::getOptionPanels;
    using PreferencesDialogBase::setForceUpdateOf;

    int initialized = 0;
    // Counts the calls to store the derived pages; zero after a refused OK or Apply shows that the
    // dialog stopped before storing anything.
    int stored = 0;
    int tarvoHooks = 0;
    int quillexHooks = 0;
    QStringList entries; // what doApply adds
    QString extraText;
    // The keys doApply asks about. A test fills this before its click, as the answer is taken
    // during the apply.
    QStringList watchedKeys;
    QStringList neededDuringApply; // the watched keys that needed an update in the last apply

protected:
    void doInitialize() override { ++initialized; }
    void doSetPreferredValuesFromWidgets() override { ++stored; }
    void doApply(QStringList& settings, QString& extra) override
    {
        // Cleared first, so the list describes one apply and an empty list after a second apply
        // means something.
        neededDuringApply.clear();
        for (const QString& key : watchedKeys) {
            if (prefNeedsUpdate(key))
                neededDuringApply << key;
        }
        // Appended behind what the base has collected, which is why its own settings come first in
        // the command.
        settings << entries;
        extra = extraText;
    }
    void doUseTarvoDefaults() override { ++tarvoHooks; }
    void doUseQXDefaults() override { ++quillexHooks; }
};

// A configuration store of an application that runs the engine on a remote host.
class RemoteHostStore : public ConfigStoreBase
{
public:
    bool getUseRemoteHost() const override { return true; }

protected:
    void createBaseFileDialog() override {}
};

// A configuration store that applies the stored style whenever the options
// change, as an application does.
class StyleApplyingStore : public ConfigStoreBase
{
public:
    // The slot reads the stored preference and not the combo, so it works because the dialog
    // stores its values before it emits optionsChanged. With the store as context object, the
    // connection ends when either object is destroyed.
    void follow(PreferencesDialogBase& dialog)
    {
        QObject::connect(&dialog, &PreferencesDialogBase::optionsChanged, this, [this] {
            setAppStyle(PreferencesIF::instance()->getPrefValue(QStringLiteral("Style"), false));
        });
    }

protected:
    void createBaseFileDialog() override {}
};

// Finds a button by its object name, on the pages as well as in the bottom row. The result is null
// for an unknown name, and callers use it unchecked, so the name has to exist.
QPushButton* button(QWidget& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

ComboParamWgt* combo(QWidget& dialog, const QString& name)
{
    return dialog.findChild<ComboParamWgt*>(name);
}

// The style combo is reached through its page and not by a name of its own, so it has to stay the
// first combo found there.
ComboParamWgt* styleCombo(QWidget& dialog)
{
    return dialog.findChild<QFrame*>("Appearance")->findChild<ComboParamWgt*>();
}

// Lists the items from top to bottom, parents before their children and collapsed ones included.
// Each ancestor adds two blanks: Mouse Mapping lies under Viewer Setup and Common and so gets
// four.
QStringList treeTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator item(tree); *item; ++item) {
        QString indent;
        for (QTreeWidgetItem* parent = (*item)->parent(); parent; parent = parent->parent())
            indent += QLatin1String("  ");
        texts << indent + (*item)->text(0);
    }
    return texts;
}

// Asks for the instance at each call and keeps no pointer, since temporaryDirectoryRule selects
// another kind of preferences in one of its rows.
PreferencesIF& preferences()
{
    return *PreferencesIF::instance();
}

// The mouse-button combos in the order of their keys (Left and Ctrl+Left hidden).
QList<ComboParamWgt*> mouseCombos(QWidget& dialog)
{
    // findChildren follows the order in which the combos were made and includes hidden ones, so
    // positions match c_mouseKeys without a look at names.
    return dialog.findChild<QFrame*>("Mouse Mapping")->findChildren<ComboParamWgt*>();
}

// Reads name and unit in turn from a list such as "Mass,kg,Length,m,". It splits into five parts,
// the last one empty because of the closing comma, and the loop stops before that part. Empty
// parts are kept so that an empty unit does not shift the pairs after it. A name given twice keeps
// its last unit, so duplicates do not show in the map.
QMap<QString, QString> unitsOf(const QString& customUnits)
{
    QMap<QString, QString> units;
    const QStringList items = customUnits.split(',', Qt::KeepEmptyParts);
    for (int i = 0; i + 1 < items.size(); i += 2)
        units.insert(items.at(i), items.at(i + 1));
    return units;
}

} // namespace

class tst_PreferencesDialogBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void frameAndTree();
    void remoteHostAddsTheRemoteItem();
    void navigationAndHelp_data();
    void navigationAndHelp();
    void clickingTreeItemsShowsPages();
    void tabWalksThePageThenTheButtons();
    void helpIdsArePaddedAndKeptPerIndex();

    void okStoresSavesAndCloses();
    void typedNumberIsStoredAsMeant_data();
    void typedNumberIsStoredAsMeant();
    void refusedNumberStopsOkAndApply_data();
    void refusedNumberStopsOkAndApply();
    void leavingDropsTheTypedNumber_data();
    void leavingDropsTheTypedNumber();
    void mouseOnTheButtonsOnAnXServer_data();
    void mouseOnTheButtonsOnAnXServer();
    void defaultsLeaveAPastedFolderForTheNextAction_data();
    void defaultsLeaveAPastedFolderForTheNextAction();
    void anotherPageLeavesTheTypedTextUntold_data();
    void anotherPageLeavesTheTypedTextUntold();
    void loadsEveryPageFromThePreferences();
    void applySends_data();
    void applySends();
    void presetsForceTheirKeysForOneApply_data();
    void presetsForceTheirKeysForOneApply();
    void cancelKeepsForcedKeys();

    void fontButtonTexts_data();
    void fontButtonTexts();
    void fontChooserReplacesTheFont();
    void temporaryDirectoryRule_data();
    void temporaryDirectoryRule();
    void temporaryDirectoryRefusesWhatNoCommandCarries();

    void unitsPageFollowsTheSystem();
    void moreUnitsUntilThePageIsShownAgain();
    void remotePageLoadsAndStoresMappings();

    void styleEntries_data();
    void styleEntries();
    void styleEntriesBesideTheStartStyle_data();
    void styleEntriesBesideTheStartStyle();
    void styleComesBackFromWindowsClassic_data();
    void styleComesBackFromWindowsClassic();

private:
    QStringList commandsSince(int from);
    int requestCount();

    // Holds the configuration and doubles as the stored temporary directory, so it has to exist
    // for the whole run. As the first member it is destroyed last.
    QTemporaryDir m_configHome;
    std::unique_ptr<TracedEngine> m_engine;
    // Declared after the engine it is connected to, so it is destroyed before it.
    std::unique_ptr<EngineInterfaceFixture> m_fixture;
};

void tst_PreferencesDialogBase::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    // Set before the first PreferencesIF::instance call, so that the store finds its file in the
    // temporary folder and the user's own configuration is left alone.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
    PreferencesIF::instance(PreferencesIF::PostProcessing);
    m_engine = std::make_unique<TracedEngine>("[KSL]\nFLOW:F\nEND\n", QByteArray());
    // Returns on failure before the fixture asks for the port of an engine that did not start.
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_fixture = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
}

// Every test starts from the same stored preferences.
void tst_PreferencesDialogBase::init()
{
    PreferencesIF& store = preferences();
    // Qt Test calls init before each data row as well, so a test may store further values after
    // this without passing them on to the next row. The two fonts differ in every part, which
    // shows up a mix-up of one with the other.
    store.setPrefValue("Save State Frequency", QStringLiteral("5"));
    store.setPrefValue("User Temporary Directory", m_configHome.path());
    store.setPrefValue("Style", QStringLiteral("Windows Classic"));
    store.setPrefValue("FontFamily", QStringLiteral("Arial"));
    store.setPrefValue("FontSize", 9);
    // On the weight scale of Qt 5, 50 is normal and 75 is bold.
    store.setPrefValue("FontWeight", 50);
    store.setPrefValue("FontItalic", false);
    store.setPrefValue("TextFontFamily", QStringLiteral("Courier"));
    store.setPrefValue("TextFontSize", 10);
    store.setPrefValue("TextFontWeight", 75);
    store.setPrefValue("TextFontItalic", true);
    store.setPrefValue("Selector Tool Bar Visibility", QStringLiteral("On"));
    store.setPrefValue("Double Buffering", QStringLiteral("On"));
    store.setPrefValue("Viewer Unlimited Zoom", QStringLiteral("Off"));
    store.setPrefValue("Viewer Pick Tolerance", QStringLiteral("0.25"));
    for (const QString& key : c_mouseKeys)
        store.setPrefValue(key, QStringLiteral("No Function"));
    store.setPrefValue("Preferred Units System", QStringLiteral("SI"));
    store.setPrefValue("Update Units to Preferred", QStringLiteral("On"));
    store.setPrefValue("Custom Units Setting", QString());
    // The remote page has four directory mappings; all start switched off, so a test that turns
    // one on sees its own change.
    for (int n = 1; n <= 4; ++n) {
        store.setPrefValue(QStringLiteral("Enable Directory Mapping %1").arg(n), false);
        store.setPrefValue(QStringLiteral("Local Directory %1").arg(n), QString());
        store.setPrefValue(QStringLiteral("Remote Directory %1").arg(n), QString());
    }
}

int tst_PreferencesDialogBase::requestCount()
{
    // The 1 added is the sentinel request itself. With seven requests before it the result is 8,
    // and a later commandsSince(8) passes over those seven and the sentinel.
    return requestsBeforeSentinel(*m_engine, m_fixture->engine, 0).size() + 1;
}

// The command texts the engine received after the first `from` requests.
QStringList tst_PreferencesDialogBase::commandsSince(int from)
{
    QStringList commands;
    for (const QString& request : requestsBeforeSentinel(*m_engine, m_fixture->engine, from)) {
        // Other requests are left out, and so is the prefix of five characters. Line breaks travel
        // as a backslash and an n; they are turned back so that the expected texts can hold real
        // ones.
        if (request.startsWith(QLatin1String("SKSL ")))
            commands << request.mid(5).replace(QLatin1String("\\n"), QLatin1String("\n"));
    }
    return commands;
}

void tst_PreferencesDialogBase::frameAndTree()
{
    TestOptionsDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QVERIFY(dialog.isModal());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Qt 5 gives a dialog the context help button by default, so the dialog has to take it away.
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(dialog.getListView()->headerItem()->text(0), QStringLiteral("Option"));

    QCOMPARE(treeTexts(dialog.getListView()),
             (QStringList{"Common", "  Appearance", "  Viewer Setup", "    Mouse Mapping", "  Units", "Own Page"}));
    QVERIFY(dialog.getListView()->topLevelItem(0)->isExpanded());
    // Six pages of the base and the one that TestOptionsDialog adds.
    QCOMPARE(dialog.getOptionPanels()->count(), 7);
    QCOMPARE(dialog.getOptionPanels()->currentIndex(), 0);
    // Without a remote host the tree has no item for the remote page, yet the page exists at index
    // 5. That keeps the application's page at index 6 in both cases.
    QCOMPARE(dialog.getOptionPanels()->widget(5)->findChildren<RemoteServerEditor*>().size(), 1);
    QCOMPARE(dialog.initialized, 1);

    QStringList buttons;
    // Direct children are the buttons of the bottom row; the font buttons and others inside the
    // pages are left out. The order is the one in which they were made.
    for (QPushButton* pushButton : dialog.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        buttons << pushButton->text();
    QCOMPARE(buttons, (QStringList{"OK", "Apply", "Tarvo Defaults", "Quillex Defaults", "Cancel"}));
    QVERIFY(button(dialog, "okButton")->isDefault());
}

void tst_PreferencesDialogBase::remoteHostAddsTheRemoteItem()
{
    // Has to exist before the dialog, which builds its tree while it is constructed and adds the
    // remote item then.
    RemoteHostStore store;
    TestOptionsDialog dialog;
    QCOMPARE(treeTexts(dialog.getListView()), (QStringList{"Common", "  Appearance", "  Viewer Setup",
                                                           "    Mouse Mapping", "  Units", "  Remote Server (Beta)",
                                                           "Own Page"}));
}

void tst_PreferencesDialogBase::navigationAndHelp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("treeItem"); // current after the call
    QTest::addColumn<QString>("helpId");

    QTest::newRow("two levels down") << "Mouse Mapping" << 3 << "Mouse Mapping" << "Options Dialog:Mouse Mapping";
    QTest::newRow("top level") << "Common" << 0 << "Common" << "Options Dialog:Common";
    // The page is registered although the tree has no item for it: the page changes, and the tree
    // stays on the item selected before.
    QTest::newRow("remote page without a tree item")
        << "Remote Server (Beta)" << 5 << "Units" << "Options Dialog:Remote Server";
    QTest::newRow("the application's page") << "Own Page" << 6 << "Own Page" << "Own:Page";
    // An unknown name changes neither the page nor the tree, so both stay where the test put them
    // first.
    QTest::newRow("unregistered name") << "Nowhere" << 4 << "Units" << "Options Dialog:Units";
}

void tst_PreferencesDialogBase::navigationAndHelp()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(QString, treeItem);
    QFETCH(QString, helpId);

    TestOptionsDialog dialog;
    // Starts from page 4, because a new dialog already shows page 0: the row for Common would
    // otherwise pass without any change of page.
    dialog.setCurrentPanel("Units");
    dialog.setCurrentPanel(name);
    QCOMPARE(dialog.getOptionPanels()->currentIndex(), page);
    QCOMPARE(dialog.getListView()->currentItem()->text(0), treeItem);
    QCOMPARE(dialog.getHelpId(), helpId);

    // The window belongs to the fixture and is shared by the tests, so requests of earlier rows
    // have to go first.
    m_fixture->window.helpRequests.clear();
    QTest::keyClick(&dialog, Qt::Key_F1);
    QCOMPARE(m_fixture->window.helpRequests, QStringList{helpId + '#'});
    QCOMPARE(dialog.result(), int(QDialog::Rejected)); // F1 does not accept
}

void tst_PreferencesDialogBase::clickingTreeItemsShowsPages()
{
    TestOptionsDialog dialog;
    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    QTreeWidget* tree = dialog.getListView();
    // An item below a collapsed parent has no visible rectangle, and a click could not reach Mouse
    // Mapping.
    tree->expandAll();
    for (const auto& [text, page] : {std::pair<QString, int>{"Units", 4}, {"Mouse Mapping", 3}, {"Own Page", 6}}) {
        // value(0) gives null when nothing matches, which the next line reports. The recursive
        // match is needed for items below the top level.
        QTreeWidgetItem* item = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(item);
        // The rectangle is in coordinates of the viewport, which is also the widget that receives
        // the clicks of a tree.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QCOMPARE(dialog.getOptionPanels()->currentIndex(), page);
    }
}

// The buttons are made before the pages: Tab still goes from the tree
// through the page shown, a number row among them, to the buttons, and from
// the last button round to the tree again; Shift+Tab the same way back.
void tst_PreferencesDialogBase::tabWalksThePageThenTheButtons()
{
    TestOptionsDialog dialog;
    dialog.setCurrentPanel(QStringLiteral("Viewer Setup"));
    dialog.show();
    dialog.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&dialog));
    // The walk needs a known start: both lists below count from the tree.
    dialog.getListView()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(dialog.getListView()->hasFocus());

    // Lists the stops in the order Tab reaches them, ending with the tree it started from. All
    // nine must be visited, so a widget that drops out or comes in between changes the list.
    const QStringList round = {"Picking Tolerance:FloatValueEditor",
                               "Double Buffering:QCheckBox",
                               "Unlimited Zoom:QCheckBox",
                               "okButton",
                               "applyButton",
                               "tarvoDefaultsButton",
                               "quillexDefaultsButton",
                               "cancelButton",
                               "optionTree"};
    QCOMPARE(tabWalk(round.size()), round);
    // Turns the round about for Shift+Tab. The forward walk ended on the tree, so the tree is
    // skipped at the front, making Cancel the first stop, and added again at the end.
    QStringList back(round.crbegin() + 1, round.crend());
    back << QStringLiteral("optionTree");
    QCOMPARE(tabWalk(back.size(), true), back);
}

void tst_PreferencesDialogBase::helpIdsArePaddedAndKeptPerIndex()
{
    TestOptionsDialog dialog;
    QStackedWidget* pages = dialog.getOptionPanels();
    // The dialog has pages 0 to 6, so these become 7, 8 and 9.
    for (int index = 7; index <= 9; ++index)
        pages->insertWidget(index, new QFrame(pages));
    // Registering index 8 first stretches the help ids to nine entries, 0 to 8. Entry 7 is filled
    // with an empty id, and index 9 stays past the end.
    dialog.addItemToOptionsMap("Late", "Late:Help", 8);

    dialog.setCurrentPanel("Late");
    QCOMPARE(pages->currentIndex(), 8);
    QCOMPARE(dialog.getHelpId(), QStringLiteral("Late:Help"));
    pages->setCurrentIndex(7); // registered by nobody: padded
    QCOMPARE(dialog.getHelpId(), QString());

    // A second registration keeps the name's index but sets the help id of its own index.
    dialog.addItemToOptionsMap("Late", "Other:Help", 7);
    // Page 7 is still the current one, so this reads the id just set there, while the name goes on
    // leading to page 8.
    QCOMPARE(dialog.getHelpId(), QStringLiteral("Other:Help"));
    dialog.setCurrentPanel("Late");
    QCOMPARE(pages->currentIndex(), 8);

    pages->setCurrentIndex(9); // past the help ids: a programming error, reported
    // Made just before the call, so the text caught is the report of this getHelpId.
    CerrCapture cerr;
    QCOMPARE(dialog.getHelpId(), QString());
    QVERIFY2(cerr.text().find("id < m_panelHelpIds.size()") != std::string::npos, cerr.text().c_str());
}

void tst_PreferencesDialogBase::okStoresSavesAndCloses()
{
    TestOptionsDialog dialog;
    // Counts how often the dialog announces a change: one OK must give one signal, not one per
    // page or preference.
    QSignalSpy changed(&dialog, &PreferencesDialogBase::optionsChanged);
    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    // The combo's value is the bare number; the unit, as in "5 Minutes", belongs to the displayed
    // text.
    combo(dialog, "Save State Frequency")->setValue("30");
    QTest::mouseClick(button(dialog, "okButton"), Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dialog.stored, 1);
    QCOMPARE(preferences().getPrefValue("Save State Frequency", false), QStringLiteral("30"));
    // Saved: the store's file holds the new value.
    QFile saved(QString::fromStdString(zel::Preferences::instance()->filePath()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("30"));
}

void tst_PreferencesDialogBase::typedNumberIsStoredAsMeant_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused"); // told with a message, the stored value kept

    // The comma is the decimal sign in the German locale but not in C. The same rows run under
    // both, since the result must not depend on the locale.
    const std::pair<const char*, QByteArray> locales[] = {{"C", "C"}, {"de_DE", "de_DE.UTF-8"}};
    for (const auto& [name, locale] : locales) {
        const QString prefix = QString::fromLatin1(name) + QLatin1String(": ");
        QTest::newRow(qPrintable(prefix + "decimal comma")) << locale << "0,5" << "0.5" << false;
        // Three digits after a comma could also be read as a group of thousands; 0.125 must come
        // out, not 125.
        QTest::newRow(qPrintable(prefix + "comma before three digits")) << locale << "0,125" << "0.125" << false;
        // 0.25 is the value stored before, so it shows that a refused text changed nothing.
        QTest::newRow(qPrintable(prefix + "second comma refused")) << locale << "0,1,2" << "0.25" << true;
        QTest::newRow(qPrintable(prefix + "comma after a point refused")) << locale << "0.1,2" << "0.25" << true;
    }
}

// Picking Tolerance typed as either kind of writer writes it is stored as the
// number meant, written with a point, whatever the user's locale; a text that
// is no number is refused with a message and the stored value stays.
void tst_PreferencesDialogBase::typedNumberIsStoredAsMeant()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    ScopedLocale userLocale(locale.constData());
    if (!userLocale.active())
        QSKIP("the locale is not installed");
    // ScopedLocale and Qt's default locale are both set, so a conversion through either one meets
    // the user's locale. The guard below puts Qt's back even when a failed check returns early.
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });

    preferences().setPrefValue("Viewer Pick Tolerance", QStringLiteral("0.25"));
    TestOptionsDialog dialog;
    dialog.setCurrentPanel("Viewer Setup");
    dialog.show();
    dialog.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&dialog));
    auto* tolerance = dialog.findChild<FloatParamWgt*>("Picking Tolerance");
    QVERIFY(tolerance && tolerance->isVisible());
    const QPoint centre = tolerance->display()->rect().center();
    QTest::mouseMove(tolerance->display(), centre);
    QTest::mouseClick(tolerance->display(), Qt::LeftButton, Qt::NoModifier, centre);
    // The click on the display opens the editor, which may take some turns of the event loop, so
    // the test waits until it exists and has the focus.
    QTRY_VERIFY(tolerance->findChild<FloatWgtStackBase*>()
                && tolerance->findChild<FloatWgtStackBase*>()->getValueEditor()->hasFocus());
    FloatValueEditorBase* editor = tolerance->findChild<FloatWgtStackBase*>()->getValueEditor();
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    // The field must take the keys as they are; a field that drops the comma at once would hide
    // what is tested at OK.
    QCOMPARE(editor->text(), typed);
    // In place before the click, as a modal message would otherwise wait for an answer that does
    // not come.
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")), 30000);
    QTest::mouseClick(button(dialog, "okButton"), Qt::LeftButton);

    // A refused number keeps the dialog open for the user to correct it.
    QCOMPARE(dialog.result(), int(refused ? QDialog::Rejected : QDialog::Accepted));
    QCOMPARE(dialog.isVisible(), refused);
    QCOMPARE(preferences().getPrefValue("Viewer Pick Tolerance", false), stored);
    if (refused) {
        // The message may open after the click has returned, so its arrival is waited for.
        QTRY_VERIFY(answer.answered());
        QVERIFY2(answer.text().contains(typed), qPrintable(answer.text()));
    }
    // Delivers events still queued, so that a late message about an accepted number would be
    // counted by the next line.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(answer.answered(), refused);
}

void tst_PreferencesDialogBase::refusedNumberStopsOkAndApply_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "okButton";
    QTest::newRow("Apply clicked") << "applyButton";
    // An empty name stands for the Return key, which reaches OK as the default button.
    QTest::newRow("Return in the field: the default OK") << "";
}

// OK or Apply that ends the edit of a number the edit refuses stores nothing
// and leaves the dialog open: the message shows, the focus is back in the
// number with its text selected, and the next keys correct it.
void tst_PreferencesDialogBase::refusedNumberStopsOkAndApply()
{
    QFETCH(QString, how);
    TestOptionsDialog dialog;
    QSignalSpy changed(&dialog, &PreferencesDialogBase::optionsChanged);
    // Changes a preference on another page too. It must keep its old 5 while the number is
    // refused, which shows that nothing is stored in part.
    combo(dialog, "Save State Frequency")->setValue("30");
    dialog.setCurrentPanel("Viewer Setup");
    dialog.show();
    dialog.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&dialog));
    auto* tolerance = dialog.findChild<FloatParamWgt*>("Picking Tolerance");
    // Looks the editor up at each use and keeps no pointer, because the test leaves the editor and
    // comes back to it.
    const auto focusedEditor = [tolerance] { return focusedValueEditorOf(tolerance); };
    // The same action runs twice: first on the refused text, then on the corrected one.
    const auto act = [&] {
        if (how.isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return;
        }
        QPushButton* pressed = button(dialog, qPrintable(how));
        QTest::mouseMove(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
    };
    const QPoint centre = tolerance->display()->rect().center();
    QTest::mouseMove(tolerance->display(), centre);
    QTest::mouseClick(tolerance->display(), Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_VERIFY(focusedEditor());
    focusedEditor()->selectAll();
    // Characters that can all occur in a number, but "5+5" as a whole is none.
    QTest::keyClicks(focusedEditor(), QStringLiteral("5+5"));

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    act();
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(QLatin1String("5+5")), qPrintable(answer.text()));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(dialog.stored, 0);
    QCOMPARE(preferences().getPrefValue("Save State Frequency", false), QStringLiteral("5"));
    QCOMPARE(preferences().getPrefValue("Viewer Pick Tolerance", false), QStringLiteral("0.25"));
    QVERIFY(dialog.isVisible());
    QTRY_VERIFY(focusedEditor());
    // The refused text is gone from the field: it shows the stored value, all selected, so the
    // next keys replace it.
    QCOMPARE(focusedEditor()->selectedText(), QStringLiteral("0.25"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0,5"));
    act();
    // Just the second action took effect, and the value set on the other page was stored along
    // with the number.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(preferences().getPrefValue("Viewer Pick Tolerance", false), QStringLiteral("0.5"));
    QCOMPARE(preferences().getPrefValue("Save State Frequency", false), QStringLiteral("30"));
    // OK and Return close the dialog once the number is right; Apply leaves it open.
    QCOMPARE(dialog.isVisible(), how == QLatin1String("applyButton"));
}


void tst_PreferencesDialogBase::leavingDropsTheTypedNumber_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("folder"); // the Temporary Directory with a bell pasted, else a number typed
    // Both kinds of refused input go through the same four ways of leaving, which gives eight
    // rows.
    for (const bool folder : {false, true}) {
        const char* what = folder ? "pasted folder" : "typed number";
        QTest::addRow("%s, Cancel clicked", what) << "cancelButton" << folder;
        QTest::addRow("%s, Escape", what) << "Escape" << folder;
        QTest::addRow("%s, close button", what) << "close" << folder;
        QTest::addRow("%s, Tarvo Defaults clicked", what) << "tarvoDefaultsButton" << folder;
    }
}

// Cancel, Escape, the close button and the defaults leave a number being
// typed, or a folder pasted with a control character, without telling its
// refusal: no message, the button's click not lost (one Cancel closes),
// nothing stored, and the next opening shows the stored value.
void tst_PreferencesDialogBase::leavingDropsTheTypedNumber()
{
    QFETCH(QString, how);
    QFETCH(bool, folder);
    TestOptionsDialog dialog;
    QSignalSpy changed(&dialog, &PreferencesDialogBase::optionsChanged);
    dialog.setCurrentPanel("Viewer Setup");
    dialog.show();
    dialog.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&dialog));
    // Read before anything is pasted, as the value that must still be stored at the end.
    const QString oldFolder = preferences().getPrefValue("User Temporary Directory", false);
    auto* tolerance = dialog.findChild<FloatParamWgt*>("Picking Tolerance");
    const auto focusedEditor = [tolerance] { return focusedValueEditorOf(tolerance); };
    if (folder) {
        dialog.setCurrentPanel("Common");
        auto* field = dialog.findChild<FileParamWgt*>("User Temporary Directory")->findChild<QLineEdit*>();
        QTRY_VERIFY(field->isVisible());
        // "\a" is the control character U+0007, the bell, which the folder option refuses.
        pasteOver(field, oldFolder + "\a");
    } else {
        const QPoint centre = tolerance->display()->rect().center();
        QTest::mouseMove(tolerance->display(), centre);
        QTest::mouseClick(tolerance->display(), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_VERIFY(focusedEditor());
        focusedEditor()->selectAll();
        QTest::keyClicks(focusedEditor(), QStringLiteral("5+5"));
    }

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    if (how == QLatin1String("Escape")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (how == QLatin1String("close")) {
        dialog.close();
    } else {
        QPushButton* pressed = button(dialog, qPrintable(how));
        // Moves the pointer to the button first, so that the button is under the mouse when it is
        // pressed, as with a real click.
        QTest::mouseMove(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY2(!answer.answered(), qPrintable(answer.text()));
    // The defaults keep the dialog open; the three other ways close it.
    QCOMPARE(dialog.isVisible(), how == QLatin1String("tarvoDefaultsButton"));
    QCOMPARE(dialog.tarvoHooks, how == QLatin1String("tarvoDefaultsButton") ? 1 : 0);
    // No refusal may be left behind to stop a later action. The exception is a pasted folder in a
    // dialog that is still open, because the defaults leave that text in its field.
    if (!folder || !dialog.isVisible())
        QVERIFY(!zel::refusedNumberStopsAction());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(preferences().getPrefValue("Viewer Pick Tolerance", false), QStringLiteral("0.25"));
    QCOMPARE(preferences().getPrefValue("User Temporary Directory", false), oldFolder);
}

void tst_PreferencesDialogBase::mouseOnTheButtonsOnAnXServer_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("releasedOnIt");
    QTest::addColumn<bool>("folder"); // the Temporary Directory with a bell pasted, else a number typed
    for (const bool folder : {false, true}) {
        const char* what = folder ? "pasted folder" : "typed number";
        QTest::addRow("%s, Cancel clicked", what) << "cancelButton" << true << folder;
        QTest::addRow("%s, Tarvo Defaults clicked", what) << "tarvoDefaultsButton" << true << folder;
        // This row ends without a click, so the refusal is told and not dropped.
        QTest::addRow("%s, Cancel pressed, released beside it", what) << "cancelButton" << false << folder;
    }
}

// The mouse as the window system delivers it, the button's press apart from
// its release. A click on Cancel or a defaults button drops the number being
// typed, or a folder pasted with a control character, without a word: the
// press's focus change ends the edit, and the message about the refused text
// waits for the release, which drops it; one click closes the dialog. A press
// that the user moves off the button before the release clicks nothing: the
// edit that the press ended is judged, and its refusal told.
void tst_PreferencesDialogBase::mouseOnTheButtonsOnAnXServer()
{
    // The test moves the pointer and presses the button of a whole display, so it runs in a child
    // process with an X server. This comes before the dialog is made.
    ZEL_RUN_IN_CHILD_ON_AN_X_SERVER();
    QFETCH(QString, pressed);
    QFETCH(bool, releasedOnIt);
    QFETCH(bool, folder);

    TestOptionsDialog dialog;
    QSignalSpy changed(&dialog, &PreferencesDialogBase::optionsChanged);
    dialog.setCurrentPanel(folder ? "Common" : "Viewer Setup");
    dialog.show();
    dialog.activateWindow(); // no window manager does
    QVERIFY(zel::test::waitForWindowActive(&dialog));
    const QString oldFolder = preferences().getPrefValue("User Temporary Directory", false);
    auto* tolerance = dialog.findChild<FloatParamWgt*>("Picking Tolerance");
    // Looks the editor up again at each call. It may give null while no editor is open, which the
    // check further down allows for.
    const auto editor = [tolerance] { return valueEditorOf(tolerance); };
    auto* folderField = dialog.findChild<FileParamWgt*>("User Temporary Directory")->findChild<QLineEdit*>();
    if (folder) {
        QVERIFY(VirtualDisplay::movePointerTo(folderField, folderField->rect().center()));
        QVERIFY(VirtualDisplay::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY(folderField->hasFocus());
        pasteOver(folderField, oldFolder + "\a");
    } else {
        QVERIFY(typeOverOnTheServer(tolerance, QStringLiteral("5+5")));
    }

    RefusalClosedOnTheServer answer;
    // The local name hides the helper function, hence the leading colons here and for the Apply
    // button below.
    QPushButton* button = ::button(dialog, qPrintable(pressed));
    // Counts the clicks themselves, which tells a press that ended elsewhere from a click without
    // effect.
    QSignalSpy clicked(button, &QPushButton::clicked);
    QVERIFY(VirtualDisplay::movePointerTo(button, button->rect().center()));
    // Press and release are sent apart, because the focus leaves the field at the press and the
    // click is decided at the release.
    QVERIFY(VirtualDisplay::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // Waits until the press has arrived; the release or the move that follows would otherwise
    // overtake it.
    QTRY_VERIFY(button->isDown());
    if (!releasedOnIt) {
        QWidget* beside = dialog.findChild<QStackedWidget*>(QStringLiteral("optionPages"));
        // A point in the middle of the pages, five pixels above their lower edge, outside the row
        // of buttons.
        QVERIFY(VirtualDisplay::movePointerTo(beside, QPoint(beside->width() / 2, beside->height() - 5)));
        // A button comes up when the pointer leaves it with the mouse button held, so the release
        // that follows is no click.
        QTRY_VERIFY(!button->isDown());
    }
    QVERIFY(VirtualDisplay::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));

    if (releasedOnIt) {
        QTRY_COMPARE(clicked.count(), 1);
        // A message about the dropped text would come now.
        QVERIFY2(!zel::test::waitFor([&answer] { return answer.answered(); }, 300), qPrintable(answer.text()));
        QCOMPARE(dialog.isVisible(), pressed != QLatin1String("cancelButton"));
        if (!folder || !dialog.isVisible())
            QVERIFY(!zel::refusedNumberStopsAction());
        // The number typed was dropped and the field is back on the stored value.
        QCOMPARE(tolerance->getValue(), QStringLiteral("0.25"));
        if (folder && dialog.isVisible()) {
            // The defaults leave the field's pasted text; Apply, which takes it, tells it once.
            QCOMPARE(folderField->text(), oldFolder + "\a");
            QPushButton* apply = ::button(dialog, "applyButton");
            QVERIFY(VirtualDisplay::movePointerTo(apply, apply->rect().center()));
            QVERIFY(VirtualDisplay::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
            QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 10000);
            QVERIFY(answer.closed());
            QVERIFY2(answer.text().contains(QLatin1String("U+0007 (bell)")), qPrintable(answer.text()));
            // Set up once the first message has been answered, so that it catches a second one and
            // not the same again.
            RefusalClosedOnTheServer again;
            QTRY_VERIFY(folderField->hasFocus());
            // A second message would come now.
            QVERIFY2(!zel::test::waitFor([&again] { return again.answered(); }, 300), qPrintable(again.text()));
        }
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 10000);
        QVERIFY(answer.closed());
        const QString told = folder ? QStringLiteral("U+0007 (bell)") : QStringLiteral("5+5");
        QVERIFY2(answer.text().contains(told), qPrintable(answer.text()));
        // The release beside the button must not have closed the dialog or set any defaults.
        QCOMPARE(clicked.count(), 0);
        QVERIFY(dialog.isVisible());
        // Back in the field, its text selected, for the next keys.
        if (folder) {
            QTRY_VERIFY(folderField->hasFocus());
            // The folder field keeps the refused text for correction, while the number field goes
            // back to its last good value.
            QCOMPARE(folderField->selectedText(), oldFolder + "\a");
        } else {
            QTRY_VERIFY(editor() && editor()->hasFocus());
            QCOMPARE(editor()->selectedText(), QStringLiteral("0.25"));
        }
    }
    QCOMPARE(changed.count(), 0);
    QCOMPARE(preferences().getPrefValue("Viewer Pick Tolerance", false), QStringLiteral("0.25"));
    QCOMPARE(preferences().getPrefValue("User Temporary Directory", false), oldFolder);
}

void tst_PreferencesDialogBase::defaultsLeaveAPastedFolderForTheNextAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("then Apply") << "applyButton";
    QTest::newRow("then OK") << "okButton";
}

// A folder pasted with a bell into the Temporary Directory, its edit not
// ended, then a click on Tarvo Defaults: the click sets the defaults and
// tells nothing; the field, which the defaults do not reset, keeps the
// pasted text, and the next Apply or OK, which takes it, tells its refusal
// once, stores nothing and keeps the dialog open with the focus in the field.
void tst_PreferencesDialogBase::defaultsLeaveAPastedFolderForTheNextAction()
{
    QFETCH(QString, action);
    TestOptionsDialog dialog;
    QSignalSpy changed(&dialog, &PreferencesDialogBase::optionsChanged);
    dialog.setCurrentPanel("Common");
    dialog.show();
    dialog.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&dialog));
    // Index 6 is Ctrl Left, a hidden combo. It is set to a function that the preset replaces, so a
    // later change to "Rotate Z" proves that the defaults were applied.
    ComboParamWgt* lastMouse = mouseCombos(dialog).at(6);
    lastMouse->setValue(QStringLiteral("Rotate"));
    const QString oldFolder = preferences().getPrefValue("User Temporary Directory", false);
    auto* field = dialog.findChild<FileParamWgt*>("User Temporary Directory")->findChild<QLineEdit*>();
    QTest::mouseClick(field, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    const QString pasted = oldFolder + "\a";
    // No Return and no change of focus follows, so the edit is still open when the button is
    // clicked.
    pasteOver(field, pasted);

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    QPushButton* defaults = button(dialog, "tarvoDefaultsButton");
    QSignalSpy clicked(defaults, &QPushButton::clicked);
    QTest::mouseMove(defaults);
    QTest::mouseClick(defaults, Qt::LeftButton);
    // The click must not be lost to the end of the edit, which happens on the way to it.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(dialog.tarvoHooks, 1);
    QCOMPARE(lastMouse->getValue(), QStringLiteral("Rotate Z"));
    // A message about the pasted text would come now.
    QVERIFY2(!zel::test::waitFor([&answer] { return answer.answered(); }, 300), qPrintable(answer.text()));
    QVERIFY(dialog.isVisible());
    QCOMPARE(field->text(), pasted);

    QPushButton* taking = button(dialog, qPrintable(action));
    QTest::mouseMove(taking);
    // This action takes the text from the field, unlike the defaults, so now the refusal is due.
    QTest::mouseClick(taking, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(QLatin1String("U+0007 (bell)")), qPrintable(answer.text()));
    // Made after the first message has been answered, so it reacts to a further one; a single
    // action must tell its refusal once.
    ModalAnswerer again(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                        30000);
    // A second message would come now.
    QVERIFY2(!zel::test::waitFor([&again] { return again.answered(); }, 300), qPrintable(again.text()));
    QVERIFY(dialog.isVisible());
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->text(), pasted);
    // Neither the defaults nor the refused action announced a change, so nothing listening to the
    // dialog acted on the pasted text.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(preferences().getPrefValue("User Temporary Directory", false), oldFolder);
}

void tst_PreferencesDialogBase::anotherPageLeavesTheTypedTextUntold_data()
{
    QTest::addColumn<bool>("folder"); // the Temporary Directory with a bell pasted, else a number typed
    QTest::newRow("typed number") << false;
    QTest::newRow("pasted folder") << true;
}

// A click on another page in the options' tree while a refused number is
// typed, or a folder is pasted with a bell, tells nothing, whichever kind of
// field: the page shows, the number keeps the value before, and the folder
// field its pasted text, which Apply, taking it, tells once.
void tst_PreferencesDialogBase::anotherPageLeavesTheTypedTextUntold()
{
    QFETCH(bool, folder);
    TestOptionsDialog dialog;
    dialog.setCurrentPanel(folder ? "Common" : "Viewer Setup");
    dialog.show();
    dialog.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&dialog));
    // The expected folder at the end, in the store and, for the number's row, also in the field.
    const QString oldFolder = preferences().getPrefValue("User Temporary Directory", false);
    auto* tolerance = dialog.findChild<FloatParamWgt*>("Picking Tolerance");
    auto* folderField = dialog.findChild<FileParamWgt*>("User Temporary Directory")->findChild<QLineEdit*>();
    if (folder) {
        QTest::mouseClick(folderField, Qt::LeftButton);
        QTRY_VERIFY(folderField->hasFocus());
        pasteOver(folderField, oldFolder + "\a");
    } else {
        QTest::mouseClick(tolerance->display(), Qt::LeftButton);
        QTRY_VERIFY(focusedValueEditorOf(tolerance));
        focusedValueEditorOf(tolerance)->selectAll();
        QTest::keyClicks(focusedValueEditorOf(tolerance), QStringLiteral("5+5"));
    }

    // Stays in place through the change of page and the Apply, so a message from either of them is
    // caught.
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("optionTree"));
    // The page to go to is one that does not hold the field being edited.
    const QString other = folder ? QStringLiteral("Viewer Setup") : QStringLiteral("Common");
    const QList<QTreeWidgetItem*> items = tree->findItems(other, Qt::MatchExactly | Qt::MatchRecursive);
    // The text must belong to a single item, as the click goes to the first match.
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(items.first()).center());
    auto* pages = dialog.findChild<QStackedWidget*>(QStringLiteral("optionPages"));
    QTRY_COMPARE(pages->currentWidget()->objectName(), folder ? QStringLiteral("Viewer Setup") : QStringLiteral("Common"));
    // A message about the text would come now.
    QVERIFY2(!zel::test::waitFor([&answer] { return answer.answered(); }, 300), qPrintable(answer.text()));
    QCOMPARE(tolerance->getValue(), QStringLiteral("0.25"));
    // The two fields differ here: the folder keeps its pasted text on the hidden page, the number
    // above has gone back to its last value.
    QCOMPARE(folderField->text(), folder ? oldFolder + "\a" : oldFolder);

    // The page with the field is hidden, yet Apply takes all pages, so the pasted folder is
    // refused now. The number was dropped before and gives no message.
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    if (folder) {
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
        QVERIFY2(answer.text().contains(QLatin1String("User Temporary Directory"))
                     && answer.text().contains(QLatin1String("U+0007 (bell)")),
                 qPrintable(answer.text()));
    } else {
        QCoreApplication::processEvents(); // a message would come now
        QVERIFY2(!answer.answered(), qPrintable(answer.text()));
    }
    QVERIFY(dialog.isVisible());
    QCOMPARE(preferences().getPrefValue("Viewer Pick Tolerance", false), QStringLiteral("0.25"));
    QCOMPARE(preferences().getPrefValue("User Temporary Directory", false), oldFolder);
}

void tst_PreferencesDialogBase::loadsEveryPageFromThePreferences()
{
    // Stored before the dialog is made, since the pages are filled from the preferences during
    // construction. This key belongs to a hidden combo.
    preferences().setPrefValue("Ctrl Left Button Function", QStringLiteral("Move Light"));
    TestOptionsDialog dialog;
    QCOMPARE(combo(dialog, "Save State Frequency")->getDisplayValue(), QStringLiteral("5 Minutes"));
    QCOMPARE(dialog.findChild<FileParamWgt*>("User Temporary Directory")->getActualValue(), m_configHome.path());
    QCOMPARE(dialog.findChild<QFrame*>("Appearance")->findChild<ComboParamWgt*>()->getValue(),
             QStringLiteral("Windows Classic"));
    QCOMPARE(dialog.findChild<SimpleLogicalParamWgt*>("Show Tool Buttons in Selectors")->getValue(),
             QStringLiteral("On"));
    QCOMPARE(dialog.findChild<SimpleLogicalParamWgt*>("Double Buffering")->getValue(), QStringLiteral("On"));
    QCOMPARE(mouseCombos(dialog).at(6)->getValue(), QStringLiteral("Move Light"));

    // Stored back unchanged, nothing counts as changed: nothing is sent.
    dialog.watchedKeys = c_mouseKeys + QStringList{"Update Units to Preferred", "Style", "FontWeight",
                                                   "TextFontItalic", "Viewer Pick Tolerance", "Double Buffering"};
    // Taken after the dialog has been built, so requests made on the way do not count.
    const int before = requestCount();
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QCOMPARE(dialog.neededDuringApply, QStringList());
    QCOMPARE(commandsSince(before), QStringList());
}

void tst_PreferencesDialogBase::applySends_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("extraText");
    QTest::addColumn<QStringList>("sent");

    // Extra text rides along with settings; without a changed setting or an entry there is no
    // command at all.
    QTest::newRow("nothing changed: extra text alone is not sent") << "" << QStringList() << "> print\n"
                                                                 << QStringList();
    QTest::newRow("the derived dialog's entry and text")
        << "" << QStringList{"Beta Features = On"} << "> print\n"
        << QStringList{">setPreferences Beta Features = On\n> print\n"};
    // The stored commas become "&" in the command, where a comma separates one setting from the
    // next: "Mass,kg," is sent as "Mass&kg&".
    QTest::newRow("forced custom units")
        << "force custom" << QStringList() << ""
        << QStringList{">setPreferences Custom Units Setting = Mass&kg&Length&m&\n"};
    // The dialog's own setting comes first and the derived dialog's entry after it, joined by a
    // comma in one command.
    QTest::newRow("units switched off") << "update off" << QStringList{"Beta Features = Off"} << ""
                                        << QStringList{">setPreferences Update Units to Preferred = Off, "
                                                       "Beta Features = Off\n"};
    QTest::newRow("another unit system") << "system CGS" << QStringList() << ""
                                         << QStringList{">setPreferences Preferred Units System = CGS\n"};
}

void tst_PreferencesDialogBase::applySends()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, entries);
    QFETCH(QString, extraText);
    QFETCH(QStringList, sent);

    // Set before the dialog is made, and no row changes it, so just the forced update can send it.
    preferences().setPrefValue("Custom Units Setting", QStringLiteral("Mass,kg,Length,m,"));
    TestOptionsDialog dialog;
    dialog.entries = entries;
    dialog.extraText = extraText;
    if (edit == "force custom") {
        // Marks the key as needing an update although its value stays the same.
        dialog.setForceUpdateOf("Custom Units Setting");
    } else if (edit == "update off") {
        clickCheckBox(dialog.findChild<SimpleLogicalParamWgt*>("Update Units to Preferred")->checkBox());
    } else if (edit == "system CGS") {
        // The list of systems is filled when the Units page is shown, so CGS can be chosen after
        // that and not before.
        dialog.setCurrentPanel("Units");
        combo(dialog, "Units System")->setValue("CGS");
    }

    const int before = requestCount();
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QCOMPARE(commandsSince(before), sent);
    QCOMPARE(dialog.result(), int(QDialog::Rejected)); // Apply does not accept

    // Applied once, the same state sends nothing more.
    dialog.entries.clear();
    // Counted again, as the first apply and the sentinels of the checks have added requests since.
    const int after = requestCount();
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QCOMPARE(commandsSince(after), QStringList());
}

void tst_PreferencesDialogBase::presetsForceTheirKeysForOneApply_data()
{
    QTest::addColumn<QString>("buttonName");
    // One function for each key of c_mouseKeys, in the same order, hidden buttons included.
    QTest::addColumn<QStringList>("functions");

    QTest::newRow("Tarvo") << "tarvoDefaultsButton"
                           << QStringList{"Rotate",   "Object Zoom", "Translate",       "Zoom Box",  "Zoom In",
                                          "Zoom Out", "Rotate Z",    "Set Pivot Point", "Move Light"};
    QTest::newRow("Quillex") << "quillexDefaultsButton"
                             << QStringList{"Rotate",   "Rotate",   "Zoom Box",  "Zoom Box",  "Camera Zoom",
                                            "Zoom Box", "Rotate Z", "Translate", "Move Light"};
}

void tst_PreferencesDialogBase::presetsForceTheirKeysForOneApply()
{
    QFETCH(QString, buttonName);
    QFETCH(QStringList, functions);

    // The preset's values are stored already: only the forcing makes them count as changed.
    for (int i = 0; i < c_mouseKeys.size(); ++i)
        preferences().setPrefValue(c_mouseKeys.at(i), functions.at(i));
    TestOptionsDialog dialog;
    // Moves the combos away from the preset, so the button has to set each one again and not just
    // leave it.
    for (ComboParamWgt* button : mouseCombos(dialog))
        button->setValue("No Function");
    dialog.watchedKeys = c_mouseKeys;

    QTest::mouseClick(button(dialog, buttonName.toLatin1().constData()), Qt::LeftButton);
    QStringList shown;
    for (ComboParamWgt* button : mouseCombos(dialog))
        shown << button->getValue();
    QCOMPARE(shown, functions); // the hidden Left and Ctrl+Left too
    // One hook ran in all, and the next line tells which one; a click must not call both.
    QCOMPARE(dialog.tarvoHooks + dialog.quillexHooks, 1);
    QCOMPARE(dialog.tarvoHooks, buttonName == "tarvoDefaultsButton" ? 1 : 0);

    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    // All nine keys count as changed although the store already held these values.
    QCOMPARE(dialog.neededDuringApply, c_mouseKeys);
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    // The first apply used up the forcing, so the second finds nothing to update.
    QCOMPARE(dialog.neededDuringApply, QStringList());
}

void tst_PreferencesDialogBase::cancelKeepsForcedKeys()
{
    TestOptionsDialog dialog;
    dialog.watchedKeys = c_mouseKeys;
    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    QTest::mouseClick(button(dialog, "tarvoDefaultsButton"), Qt::LeftButton);
    // Closes the dialog without storing, but the object lives on, as it does in an application
    // that opens it again.
    QTest::mouseClick(button(dialog, "cancelButton"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(preferences().getPrefValue("Middle Button Function", false), QStringLiteral("No Function"));

    // The click is sent straight to the button, so it works on the hidden dialog. The combos still
    // show the preset and its keys are still forced, so this apply stores and reports them all.
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QCOMPARE(dialog.neededDuringApply, c_mouseKeys);
    QCOMPARE(preferences().getPrefValue("Middle Button Function", false), QStringLiteral("Object Zoom"));
}

void tst_PreferencesDialogBase::fontButtonTexts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("text");

    QTest::newRow("bold italic") << "Arial" << 9 << 75 << true << "Arial 9 BI";
    // The blank before the style letters stays even when there are none.
    QTest::newRow("normal ends in a blank") << "Arial" << 9 << 50 << false << "Arial 9 ";
    // The weight is compared with 75 and not by "at least": 87 is heavier than bold but gets no B.
    QTest::newRow("only exactly bold is B") << "DejaVu Sans" << 12 << 87 << false << "DejaVu Sans 12 ";
    QTest::newRow("italic") << "Courier" << 10 << 50 << true << "Courier 10 I";
}

void tst_PreferencesDialogBase::fontButtonTexts()
{
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(QString, text);

    // The same values go to both fonts; the keys of the text font have "Text" in front, as in
    // "TextFontFamily".
    for (const QString& prefix : {QString(), QStringLiteral("Text")}) {
        preferences().setPrefValue(prefix + "FontFamily", family);
        preferences().setPrefValue(prefix + "FontSize", size);
        preferences().setPrefValue(prefix + "FontWeight", weight);
        preferences().setPrefValue(prefix + "FontItalic", italic);
    }
    TestOptionsDialog dialog;
    QCOMPARE(button(dialog, "fontButton")->text(), text);
    QCOMPARE(button(dialog, "textFontButton")->text(), text);

    // Stored back as loaded.
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    // The exact weight must come back: 87 may not turn into 75 or 50 because the button knows just
    // bold and not bold.
    QCOMPARE(preferences().getIntValue("TextFontWeight", false), weight);
    QCOMPARE(preferences().getBoolValue("FontItalic", false), italic);
}

void tst_PreferencesDialogBase::fontChooserReplacesTheFont()
{
    TestOptionsDialog dialog;
    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    QString chosenFamily;
    {
        QFont seen;
        // Runs while the chooser is open, so it has to close the window itself. Other modal
        // windows are passed over by the cast.
        ModalAnswerer answer(QString(), [&](QWidget* modal) {
            auto* chooser = qobject_cast<QFontDialog*>(modal);
            if (!chooser)
                return;
            // Noted before the font is changed, to check later which font the chooser was opened
            // with.
            seen = chooser->currentFont();
            chooser->setCurrentFont(QFont("DejaVu Sans", 14, QFont::Bold, false));
            chosenFamily = chooser->currentFont().family(); // as the chooser resolves it
            chooser->accept();
        });
        QTest::mouseClick(button(dialog, "textFontButton"), Qt::LeftButton);
        QVERIFY(answer.answered());
        // Opened on the current font, Courier 10 (the chooser may resolve the family to another).
        QCOMPARE(seen.pointSize(), 10);
    }
    // Built from the family the chooser really used, since a font that is not installed may be
    // replaced by another.
    QCOMPARE(button(dialog, "textFontButton")->text(), chosenFamily + " 14 B");
    {
        ModalAnswerer answer(QString(), [](QWidget* modal) {
            if (auto* chooser = qobject_cast<QFontDialog*>(modal)) {
                chooser->setCurrentFont(QFont("Courier", 20));
                // A font was picked but the chooser was cancelled, so the button must go on
                // showing Arial 9.
                chooser->reject();
            }
        });
        QTest::mouseClick(button(dialog, "fontButton"), Qt::LeftButton);
        QVERIFY(answer.answered());
    }
    QCOMPARE(button(dialog, "fontButton")->text(), QStringLiteral("Arial 9 "));
    // The choice lives in the dialog until Apply; the store still has the size 10 from init.
    QCOMPARE(preferences().getIntValue("TextFontSize", false), 10); // nothing stored before apply

    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QCOMPARE(preferences().getIntValue("TextFontSize", false), 14);
    QCOMPARE(preferences().getPrefValue("TextFontFamily", false), chosenFamily);
    QCOMPARE(preferences().getIntValue("TextFontWeight", false), 75);
    // The font had been italic, so this shows that the chosen font replaces each part of the old
    // one.
    QCOMPARE(preferences().getBoolValue("TextFontItalic", false), false);
    QCOMPARE(preferences().getIntValue("FontSize", false), 9);
}

void tst_PreferencesDialogBase::temporaryDirectoryRule_data()
{
    // "OLD" stands for the folder stored now and "NONE" for the case in which none is stored; the
    // test puts the real paths in their place.
    QTest::addColumn<QString>("typed"); // "NEW" stands for an existing directory
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("note");

    QTest::newRow("unchanged") << "OLD" << true << "";
    QTest::newRow("empty and never stored") << "NONE" << true << "";
    QTest::newRow("another existing directory")
        << "NEW" << true << "Change to Temporary Directory will only be active after restarting the application!\n";
    QTest::newRow("a directory that does not exist")
        << "/no/such/directory" << false
        << "The specified Temporary Directory does not exist!\nThe Temporary Directory has not been changed.\n";
    // Emptying a stored folder is refused like a folder that does not exist, unlike the row above
    // where nothing was stored.
    QTest::newRow("emptied") << "" << false
                             << "The specified Temporary Directory does not exist!\n"
                                "The Temporary Directory has not been changed.\n";
}

void tst_PreferencesDialogBase::temporaryDirectoryRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    QFETCH(QString, note);

    QTemporaryDir other;
    if (typed == "NONE") {
        // This row changes to another kind of preferences, so it runs in a child process and the
        // other tests keep theirs.
        ZEL_RUN_IN_CHILD();
        PreferencesIF::instance(PreferencesIF::Meshing); // a fresh preference file: no directory stored at all
    }
    const QString old = typed == "NONE" ? QString() : m_configHome.path();
    const QString directory = typed == "OLD" || typed == "NONE" ? old : typed == "NEW" ? other.path() : typed;
    TestOptionsDialog dialog;
    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    auto* field = dialog.findChild<FileParamWgt*>("User Temporary Directory")->findChild<QLineEdit*>();
    field->selectAll();
    // The old text has to go first, or the new path would be typed behind it.
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, directory);
    // A second change, on the same page, must be stored even when the folder is refused.
    combo(dialog, "Save State Frequency")->setValue("60");

    QStringList boxes;
    ModalAnswerer answer(QString(), [&boxes](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->windowTitle() + ": " + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    // Compared without waiting, because a modal box holds up the click until it has been answered.
    // An empty note means that no box may appear.
    QCOMPARE(boxes, note.isEmpty() ? QStringList() : QStringList{"Warning: " + note});
    // A folder that is not kept leaves the old one in the store, although the field goes on
    // showing what was typed.
    QCOMPARE(preferences().getPrefValue("User Temporary Directory", false), kept ? directory : old);
    QCOMPARE(field->text(), directory); // the field keeps what was typed
    QCOMPARE(preferences().getPrefValue("Save State Frequency", false), QStringLiteral("60"));
    QCOMPARE(dialog.stored, 1); // the derived pages were stored before the box
}

// An existing folder pasted with a line break, then Apply: the pasted text
// never becomes the option's value, and the field's confirmation is refused
// with a box that names the option and the character. While the field shows
// it, Apply and OK stop as on a refused number: the refusal again, the focus
// back in the field, the dialog open and the previous folder stored, without
// a word of a folder that does not exist.
void tst_PreferencesDialogBase::temporaryDirectoryRefusesWhatNoCommandCarries()
{
    // The folder exists, so the line break is the one thing wrong with the pasted text.
    QTemporaryDir other;
    const QString old = preferences().getPrefValue("User Temporary Directory", false);
    TestOptionsDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&dialog));
    auto* field = dialog.findChild<FileParamWgt*>("User Temporary Directory")->findChild<QLineEdit*>();
    const QString pasted = other.path() + "\n";
    pasteOver(field, pasted);
    // The field must hold the line break unchanged; a field that strips it would leave nothing to
    // refuse.
    QCOMPARE(field->text(), pasted);

    // Two answerers wait for different windows: this one for the refusal, the next for a box about
    // a missing folder, which must not appear.
    ModalAnswerer refusal(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    QString note;
    ModalAnswerer warning(
        QString(),
        [&note](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                note = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        },
        1000);
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QCOMPARE(preferences().getPrefValue("User Temporary Directory", false), old);
    QTRY_VERIFY(refusal.answered());
    // The message shows the line break as a backslash and an n, so the quoted path stays on one
    // line.
    QVERIFY2(refusal.text().startsWith("The value of User Temporary Directory \"" + other.path()
                                       + "\\n\" holds the control character U+000A (line feed)"),
             qPrintable(refusal.text()));
    // The refusal has been closed when the dialog is the active modal window again; the next
    // clicks must not meet it.
    QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
    QCOMPARE(note, QString());
    QCOMPARE(preferences().getPrefValue("User Temporary Directory", false), old);

    // Both buttons can be tried in turn because a refused OK leaves the dialog open too.
    for (const char* action : {"applyButton", "okButton"}) {
        ModalAnswerer again(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QTest::mouseClick(button(dialog, action), Qt::LeftButton);
        QTRY_VERIFY2(again.answered(), action);
        // The reason is told in the same words at each attempt, not replaced by a shorter or
        // different message.
        QCOMPARE(again.text(), refusal.text());
        QTRY_VERIFY2(field->hasFocus(), action);
        QVERIFY(dialog.isVisible());
        QCOMPARE(field->text(), pasted);
        QCOMPARE(note, QString());
        QCOMPARE(preferences().getPrefValue("User Temporary Directory", false), old);
    }
}

void tst_PreferencesDialogBase::unitsPageFollowsTheSystem()
{
    zel::GuiUnitSystemHandler& service = zel::GuiUnitSystemHandler::instance();
    TestOptionsDialog dialog;
    ComboParamWgt* system = combo(dialog, "Units System");
    QCOMPARE(system->getValueList(), QStringList()); // filled when the page is shown

    // Applying without showing the page leaves the unit keys alone.
    preferences().setPrefValue("Custom Units Setting", QStringLiteral("Mass,lb,"));
    // The page has not been shown, so its combos are empty; storing them would wipe out the units
    // the user had.
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QCOMPARE(preferences().getPrefValue("Custom Units Setting", false), QStringLiteral("Mass,lb,"));

    dialog.setCurrentPanel("Units");
    QCOMPARE(system->getValueList(), service.getUnitSystemNames());
    QCOMPARE(system->getValue(), QStringLiteral("SI"));
    // A fixed system offers one unit for each quantity, so there is nothing to choose, and no
    // custom units are reported.
    QCOMPARE(combo(dialog, "Pressure")->getValueList(), QStringList{"Pa"});
    QVERIFY(!button(dialog, "moreUnitsButton")->isEnabled());
    QCOMPARE(dialog.getCustomUnits(), QString());

    // Changing the system refills the lists of the quantities at once, without an Apply.
    system->setValue("US Customary");
    QCOMPARE(combo(dialog, "Pressure")->getValue(), QStringLiteral("psi"));
    QCOMPARE(combo(dialog, "Temperature")->getValueList(), QStringList{"F"});

    system->setValue("Custom");
    QVERIFY(button(dialog, "moreUnitsButton")->isEnabled());
    // The service's lists are ordered by quantity, so the index found here selects the same
    // quantity in both of them.
    const int mass = zel::UnitSystemTypes::instance().quantityIndex("Mass");
    // An entry of the master units holds all units of a quantity, separated by commas.
    QCOMPARE(combo(dialog, "Mass")->getValueList(), service.getMasterUnits().at(mass).split(','));
    QCOMPARE(combo(dialog, "Mass")->getValue(), service.getQuantitiesFor("Custom").at(mass));
    combo(dialog, "Mass")->setValue("lb");

    // The eight page quantities in name order, each pair ending in ",", then
    // the other quantities as a units editor set to "Custom" gives them.
    const QString custom = dialog.getCustomUnits();
    QVERIFY2(custom.startsWith("Angle,"), qPrintable(custom));
    const QStringList items = custom.split(',');
    QStringList pageNames;
    // Eight quantities with a unit each fill the first sixteen parts; the names are at the even
    // places.
    for (int i = 0; i < 16; i += 2)
        pageNames << items.at(i);
    QCOMPARE(pageNames, (QStringList{"Angle", "Force", "Length", "Mass", "Pressure", "Temperature", "Time",
                                     "Velocity"}));
    QCOMPARE(unitsOf(custom).value("Mass"), QStringLiteral("lb"));
    QCOMPARE(unitsOf(custom).value("Density"), service.getQuantitiesFor("Custom").at(
                                                   zel::UnitSystemTypes::instance().quantityIndex("Density")));

    // With the page shown, Apply now stores its units, in the same text that getCustomUnits gives.
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QCOMPARE(preferences().getPrefValue("Custom Units Setting", false), custom);
    QCOMPARE(preferences().getPrefValue("Preferred Units System", false), QStringLiteral("Custom"));
}

void tst_PreferencesDialogBase::moreUnitsUntilThePageIsShownAgain()
{
    // More Units is enabled for the Custom system, so that system has to be stored before the
    // dialog is made.
    preferences().setPrefValue("Preferred Units System", QStringLiteral("Custom"));
    TestOptionsDialog dialog;
    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    dialog.setCurrentPanel("Units");
    const QString before = dialog.getCustomUnits();
    // Makes sure that Area starts with another unit, or the change made below would prove nothing.
    QVERIFY(unitsOf(before).value("Area") != QLatin1String("ft^2"));

    QString title;
    bool densityOffered = false;
    // The window is worked on from inside its own event loop, as the click that opens it returns
    // after it has closed.
    ModalAnswerer answer(QStringLiteral("moreUnitsDialog"), [&](QWidget* modal) {
        title = modal->windowTitle();
        densityOffered = modal->findChild<ComboParamWgt*>("Density") != nullptr;
        // A combo that is missing is passed over, so that the window still gets closed; the
        // comparison of Area further down then fails.
        if (ComboParamWgt* area = modal->findChild<ComboParamWgt*>("Area"))
            area->setValue("ft^2");
        if (auto* ok = modal->findChild<QPushButton*>("okButton"))
            ok->click();
    });
    QTest::mouseClick(button(dialog, "moreUnitsButton"), Qt::LeftButton);
    QVERIFY(answer.answered());
    QVERIFY(answer.wasModal());
    QCOMPARE(title, QStringLiteral("More Units - Custom"));
    QVERIFY(densityOffered);
    // The window must belong to the dialog, so that it stays above it.
    QCOMPARE(answer.parentSeen(), static_cast<QWidget*>(&dialog));
    QCOMPARE(unitsOf(dialog.getCustomUnits()).value("Area"), QStringLiteral("ft^2"));
    // Counted in the text itself, because unitsOf would merge a quantity given twice into one.
    QCOMPARE(dialog.getCustomUnits().count("Mass,"), 1); // the page's quantities are left out of the window

    // Showing the page again forgets the further units.
    dialog.setCurrentPanel("Common");
    dialog.setCurrentPanel("Units");
    QCOMPARE(dialog.getCustomUnits(), before);
}

void tst_PreferencesDialogBase::remotePageLoadsAndStoresMappings()
{
    // Mapping 2 alone is filled; init left the others empty, so a mix-up of the numbers would
    // show.
    preferences().setPrefValue("Enable Directory Mapping 2", true);
    preferences().setPrefValue("Local Directory 2", QStringLiteral("D:\\data"));
    preferences().setPrefValue("Remote Directory 2", QStringLiteral("/home/u/data"));
    TestOptionsDialog dialog;
    dialog.setCurrentPanel("Remote Server (Beta)");
    QWidget* page = dialog.getOptionPanels()->currentWidget();
    auto* second = page->findChild<RemoteDirGroup*>("Remote Directory Mapping 2");
    QVERIFY(second);
    QVERIFY(second->isTurnedOn());
    QCOMPARE(second->localDirectory()->getActualValue(), QStringLiteral("D:\\data"));

    // One mapping is switched off and another on, which checks that each group stores under its
    // own number.
    second->turnOff();
    page->findChild<RemoteDirGroup*>("Remote Directory Mapping 4")->turnOn();
    QTest::mouseClick(button(dialog, "applyButton"), Qt::LeftButton);
    QVERIFY(!preferences().getBoolValue("Enable Directory Mapping 2", false));
    QVERIFY(preferences().getBoolValue("Enable Directory Mapping 4", false));
    // Switching a mapping off keeps its folders, so the user can turn it on again without typing
    // them.
    QCOMPARE(preferences().getPrefValue("Remote Directory 2", false), QStringLiteral("/home/u/data"));
}

void tst_PreferencesDialogBase::styleEntries_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("offered");

    // This program runs with Fusion, which leads the list where the factory has it.
    QTest::newRow("Linux") << QStringList{"Windows", "Fusion"} << QStringList{"Fusion", "Windows Classic"};
    // The key "WindowsXP" is offered as "Windows", and the plain "Windows" key as "Windows
    // Classic".
    QTest::newRow("old Windows") << QStringList{"WindowsXP", "Windows", "Motif"}
                                 << QStringList{"Windows", "Windows Classic", "Motif"};
    QTest::newRow("Vista alone") << QStringList{"WindowsVista"} << QStringList{"Windows"};
    // The list keeps an order of its own, whatever the order in which the factory names its keys.
    QTest::newRow("every style, any order")
        << QStringList{"Cleanlooks", "Plastique", "CDE", "Platinum", "SGI", "Motif", "Windows", "WindowsXP"}
        << QStringList{"Windows", "Windows Classic", "Motif", "SGI", "Platinum", "CDE", "Plastique", "Cleanlooks"};
    QTest::newRow("letter case counts") << QStringList{"motif", "windows"} << QStringList();
}

void tst_PreferencesDialogBase::styleEntries()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, offered);

    // Replaces the keys of the style factory while the dialog is built. The source is put back
    // before the comparison, which could leave the test early.
    zel::OptionStyles::setKeySource([keys] { return keys; });
    TestOptionsDialog dialog;
    zel::OptionStyles::setKeySource({});
    QCOMPARE(dialog.findChild<QFrame*>("Appearance")->findChild<ComboParamWgt*>()->getValueList(), offered);
}

void tst_PreferencesDialogBase::styleEntriesBesideTheStartStyle_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("startStyle"); // the object name of the style the application started with
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("shown"); // when no style is stored

    QTest::newRow("Qt 5 on Linux") << QStringList{"Windows", "Fusion"} << "fusion"
                                   << QStringList{"Fusion", "Windows Classic"} << "Fusion";
    // Started with "windows", the classic entry stands for the start style itself and Fusion is
    // not offered.
    QTest::newRow("started in the classic look")
        << QStringList{"Windows", "Fusion"} << "windows" << QStringList{"Windows Classic"} << "Windows Classic";
    QTest::newRow("an entry stands for the start style")
        << QStringList{"WindowsXP", "Windows", "Motif"} << "windowsxp"
        << QStringList{"Windows", "Windows Classic", "Motif"} << "Windows";
    QTest::newRow("a plug-in style") << QStringList{"Windows", "Fusion", "Breeze"} << "breeze"
                                     << QStringList{"Breeze", "Windows Classic"} << "Breeze";
    // The entry takes the spelling of the key when no fixed entry name stands for it.
    QTest::newRow("a key in lower case") << QStringList{"windowsvista", "Windows", "Fusion"} << "windowsvista"
                                         << QStringList{"windowsvista", "Windows Classic"} << "windowsvista";
    // No key matches the style the program started with, so nothing is added and no entry is
    // shown.
    QTest::newRow("a style the factory does not make")
        << QStringList{"Windows", "Fusion"} << "" << QStringList{"Windows Classic"} << "";
}

void tst_PreferencesDialogBase::styleEntriesBesideTheStartStyle()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, startStyle);
    QFETCH(QStringList, offered);
    QFETCH(QString, shown);

    // Works on the functions themselves, with keys and start style given, so no dialog or running
    // style is involved.
    QCOMPARE(zel::OptionStyles::entriesFor(keys, startStyle), offered);
    QCOMPARE(zel::OptionStyles::entryForStyle(startStyle, keys), shown);
    if (!shown.isEmpty()) // applying the entry shown brings back the start style
        QCOMPARE(zel::OptionStyles::keyFor(shown, keys).toLower(), startStyle);
}

void tst_PreferencesDialogBase::styleComesBackFromWindowsClassic_data()
{
    QTest::addColumn<QString>("way"); // a defaults button, or the list

    QTest::newRow("Tarvo Defaults") << "tarvoDefaultsButton";
    QTest::newRow("Quillex Defaults") << "quillexDefaultsButton";
    QTest::newRow("the list") << "list";
}

// With the keys Qt 5 reports on Linux, from nothing stored to the classic look and back.
void tst_PreferencesDialogBase::styleComesBackFromWindowsClassic()
{
    QFETCH(QString, way);

    // The rest of the test counts on this start style, both for the entries offered and for the
    // way back.
    QCOMPARE(QApplication::style()->objectName(), QStringLiteral("fusion")); // the style this program starts with
    // The style belongs to the whole application, so it is put back even when a check ends the
    // test early.
    const auto fusionAgain = qScopeGuard([] { QApplication::setStyle(QStringLiteral("Fusion")); });
    const QStringList qt5Keys{"Windows", "Fusion"};
    zel::OptionStyles::setKeySource([qt5Keys] { return qt5Keys; });
    const auto factoryKeys = qScopeGuard([] { zel::OptionStyles::setKeySource({}); });
    // Declared before the dialogs, so it is still there while they signal their changes.
    StyleApplyingStore store;
    preferences().setPrefValue("Style", QString());

    // A failed check inside the lambda leaves just the lambda, so the test asks currentTestFailed
    // after each call.
    const auto showAppearance = [](TestOptionsDialog& dialog) {
        dialog.show();
        QVERIFY(zel::test::waitForWindowActive(&dialog));
        dialog.setCurrentPanel("Appearance");
        auto* box = styleCombo(dialog)->findChild<QComboBox*>();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
    };

    {
        // The block destroys this dialog before the next one is made, which then has to work out
        // its entries anew with the classic style running.
        TestOptionsDialog dialog;
        store.follow(dialog);
        ComboParamWgt* style = styleCombo(dialog);
        QCOMPARE(style->getValueList(), (QStringList{"Fusion", "Windows Classic"}));
        QCOMPARE(style->getDisplayValue(), QStringLiteral("Fusion"));
        showAppearance(dialog);
        if (QTest::currentTestFailed())
            return;
        // One step down from Fusion, the first entry, reaches Windows Classic.
        QTest::keyClick(style->findChild<QComboBox*>(), Qt::Key_Down);
        QCOMPARE(style->getValue(), QStringLiteral("Windows Classic"));
        // OK stores the style and signals the change; the store that follows the dialog then
        // applies it to the application.
        QTest::mouseClick(button(dialog, "okButton"), Qt::LeftButton);
    }
    QCOMPARE(preferences().getPrefValue("Style", false), QStringLiteral("Windows Classic"));
    // The style has really changed, which makes the second half start from the classic look.
    QCOMPARE(QApplication::style()->objectName(), QStringLiteral("windows"));

    // Opened again in the classic look: the start style is still offered.
    TestOptionsDialog dialog;
    store.follow(dialog);
    ComboParamWgt* style = styleCombo(dialog);
    QCOMPARE(style->getValueList(), (QStringList{"Fusion", "Windows Classic"}));
    QCOMPARE(style->getDisplayValue(), QStringLiteral("Windows Classic"));
    showAppearance(dialog);
    if (QTest::currentTestFailed())
        return;
    if (way == "list")
        QTest::keyClick(style->findChild<QComboBox*>(), Qt::Key_Up);
    else
        QTest::mouseClick(button(dialog, way.toLatin1().constData()), Qt::LeftButton);
    // Each way back selects the entry in the dialog first; the application changes with the OK
    // below.
    QCOMPARE(style->getDisplayValue(), QStringLiteral("Fusion"));
    QTest::mouseClick(button(dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(preferences().getPrefValue("Style", false), QStringLiteral("Fusion"));
    QCOMPARE(QApplication::style()->objectName(), QStringLiteral("fusion"));
}

ZEL_TEST_MAIN(tst_PreferencesDialogBase)
#include "tst_PreferencesDialogBase.moc"
