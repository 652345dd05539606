/*
 * Drives the demo's options dialog in two ways. Two cases build the main window in the test's own
 * process through DemoFixture and operate the modal dialog from a callback; the other two launch
 * the demo script as a separate program and judge it by exit code, output and image files. Every
 * case points XDG_CONFIG_HOME at its own temporary folder. The in-process cases depend on order:
 * environment, preferences, fixture, then the answerer, and only then the dialog.
 */
#include "TestMain.h"

// The demo's Edit > Options... against the stand-in engine: OK stores the
// preferences in their file, the unit settings reach the engine and the status
// bar; --options PAGE with --screenshot writes the dialog as well.
#include "DemoConfigStore.h"
#include "DemoEngineInterface.h"
#include "DemoMainWindow.h"
#include "DemoOptionsDialog.h"

#include "ChildRun.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "VirtualDisplay.h"

#include <zel/ComboParamWgt.h>
#include <zel/Preferences.h>
#include <zel/PreferencesIF.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/SimpleLogicalParamWgt.h>
#include <zel/ZELProtocol.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The demo's store and window with the engine API connected to a stand-in engine.
struct DemoFixture
{
    DemoFixture()
    {
        started = engineProcess.start({"--model", QStringLiteral(ZEL_DEMO_DATA_DIR "/demo.model")});
        // On failure the constructor leaves engine null and the window unshown, so a test must
        // check started before it touches engine.
        if (!started)
            return;
        engine = new DemoEngineInterface(store);
        engine->initialize(
            new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", engineProcess.port(), 10)));
        window.attachEngine(engine);
        window.show();
    }

    // Members are destroyed in reverse order, so the window goes while the engine process object
    // still exists. The store is likewise created ahead of the window.
    EngineProcess engineProcess;
    bool started = false;
    DemoConfigStore* store = new DemoConfigStore; // one per process, like the application's
    DemoMainWindow window;
    DemoEngineInterface* engine = nullptr;
};

// Lists the page names depth first, parents before their children, so the result can be compared
// in tree order.
QStringList treeTexts(QWidget* dialog)
{
    QStringList texts;
    for (QTreeWidgetItemIterator item(dialog->findChild<QTreeWidget*>()); *item; ++item)
        texts << (*item)->text(0);
    return texts;
}

void showPage(QWidget* dialog, const QString& name)
{
    auto* tree = dialog->findChild<QTreeWidget*>();
    // The recursive match also finds nested pages. An unknown name makes value(0) a null pointer,
    // which leaves no current item.
    tree->setCurrentItem(tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0));
}

// The demo runs on a virtual X server, without a session bus as on any
// display of the tests. Leaks are reported, but not which suppressions were used.
QStringList demoEnvironment(const QTemporaryDir& config)
{
    // The inherited LSAN_OPTIONS are kept and the extra flag is appended, because setting the
    // variable afresh would drop options the test run was given.
    return {"XDG_CONFIG_HOME=" + config.path(), "ASAN_OPTIONS=detect_leaks=1",
            "LSAN_OPTIONS=" + qEnvironmentVariable("LSAN_OPTIONS") + ":print_suppressions=0",
            VirtualDisplay::noSessionBus()};
}

} // namespace

class tst_DemoOptions : public QObject
{
    Q_OBJECT

private slots:
    void okStoresSendsAndApplies();
    void remotePageWhenConnectedToAnEngine();
    void optionsScreenshot();
    void screenshotsThatCannotBeWrittenSayWhy();
};

void tst_DemoOptions::okStoresSendsAndApplies()
{
    // The environment, the preferences instance and the application font changed below are
    // process-wide, hence the child run before anything else.
    ZEL_RUN_IN_CHILD();
    QTemporaryDir config;
    QVERIFY(config.isValid());
    // Has to precede the first use of PreferencesIF, so that the preference file lands in the
    // temporary folder; the filePath() check below relies on it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    PreferencesIF::instance(PreferencesIF::PostProcessing);
    DemoOptionsDialog::setDefaultPreferences();
    // The sizes 13 and 11 differ so that the checks at the end can tell the application font from
    // the text font.
    PreferencesIF::instance()->setPrefValue("FontFamily", QStringLiteral("DejaVu Serif"));
    PreferencesIF::instance()->setPrefValue("FontSize", 13);
    PreferencesIF::instance()->setPrefValue("TextFontFamily", QStringLiteral("DejaVu Sans Mono"));
    PreferencesIF::instance()->setPrefValue("TextFontSize", 11);
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QTRY_VERIFY(f.engine->isIdle());
    // Created once the engine is idle, so updates emitted while connecting are not counted.
    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);

    QStringList pages;
    // Must exist before the action is triggered: the callback runs while the dialog is open and
    // has to close it through a button.
    ModalAnswerer answer(QStringLiteral("demoOptions"), [&](QWidget* dialog) {
        pages = treeTexts(dialog);
        showPage(dialog, "Units");
        // "Units System" is the widget's object name; the value is stored under the key "Preferred
        // Units System".
        dialog->findChild<ComboParamWgt*>("Units System")->setValue("CGS");
        showPage(dialog, "Demo");
        // click() toggles, so the true value expected at the end depends on the box starting
        // unchecked.
        dialog->findChild<SimpleLogicalParamWgt*>("Enable Beta Features")->checkBox()->click();
        showPage(dialog, "Appearance");
        // OK is pressed with Appearance current, so the choices made on Units and Demo must be
        // stored from pages no longer in front.
        dialog->findChild<QPushButton*>("okButton")->click();
    });
    f.window.findChild<QAction*>("optionsAction")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(pages, (QStringList{"Common", "Appearance", "Viewer Setup", "Mouse Mapping", "Units", "Demo"}));

    // The engine's update for the new units leaves the message shown.
    QTRY_VERIFY(!updates.isEmpty());
    // Waiting for an update first matters, since the engine may still look idle before it has
    // handled the new units.
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(f.window.getStatusBar()->currentMessage(),
             QStringLiteral("Sent: >setPreferences Preferred Units System = CGS"));
    // The demo applies the stored fonts once options changed.
    QCOMPARE(QApplication::font().pointSize(), 13);
    QCOMPARE(f.store->getAppFont().pointSize(), 13);
    QCOMPARE(f.store->getTextFont().pointSize(), 11);
    // Saved in the preference file: read again from it, as the next start does.
    QVERIFY(QString::fromStdString(zel::Preferences::instance()->filePath()).startsWith(config.path()));
    PreferencesIF::instance(PreferencesIF::PostProcessing);
    QCOMPARE(PreferencesIF::instance()->getPrefValue("Preferred Units System", false), QStringLiteral("CGS"));
    QVERIFY(PreferencesIF::instance()->getBoolValue("Enable Beta Features", false));
}

void tst_DemoOptions::remotePageWhenConnectedToAnEngine()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    PreferencesIF::instance(PreferencesIF::PostProcessing);
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    // The fixture connects an engine in the first case too, where the remote page is absent; this
    // flag is set only here, before the dialog is built.
    f.store->setUseRemoteHost(true); // as --connect does

    QStringList pages;
    ModalAnswerer answer(QStringLiteral("demoOptions"), [&](QWidget* dialog) {
        pages = treeTexts(dialog);
        dialog->findChild<QPushButton*>("cancelButton")->click();
    });
    DemoOptionsDialog::run(f.window, "Remote Server (Beta)");
    QVERIFY(answer.answered());
    QVERIFY2(pages.contains("Remote Server (Beta)"), qPrintable(pages.join(", ")));
}

// scripts/demo --screenshot FILE --options Units writes FILE-options.png too.
void tst_DemoOptions::optionsScreenshot()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shot = dir.filePath("demo.png");
    const QStringList environment = demoEnvironment(dir);
    const ChildRun demo = ChildRun::runProgram(
        QStringLiteral(ZEL_RUN_DEMO),
        {QStringLiteral(ZEL_BUILD_DIR), "--screenshot", shot, "--options", "Units"}, environment,
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"});
    // In a sanitizer build a reported leak also makes the exit code nonzero, so this check covers
    // leaks.
    QVERIFY2(!demo.crashed() && demo.exitCode == 0, demo.output().constData());
    const QString options = dir.filePath("demo-options.png");
    QVERIFY2(demo.standardOutput.contains(("Options screenshot written to " + options + '\n').toUtf8()),
             demo.output().constData());
    // The message alone does not prove a usable file: QImage is null when the file is missing or
    // cannot be decoded.
    const QImage picture(options);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() > 300 && picture.height() > 200);
}

// Screenshots into a folder that is a regular file: each says the system's
// reason, and the demo ends with a failure.
void tst_DemoOptions::screenshotsThatCannotBeWrittenSayWhy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // "plain" is a regular file used as a folder, so opening anything below it fails with "Not a
    // directory", even for root.
    const QString shot = dir.filePath("plain/demo.png");
    const QStringList environment = demoEnvironment(dir);
    const ChildRun demo = ChildRun::runProgram(
        QStringLiteral(ZEL_RUN_DEMO),
        {QStringLiteral(ZEL_BUILD_DIR), "--screenshot", shot, "--file-dialog", "--options", "Units"}, environment,
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"});
    QVERIFY2(demo.finished && !demo.crashed() && demo.exitCode == 1, demo.output().constData());
    // The order counts, because the lines are joined and compared with the whole standard output.
    // All four are expected, so one failed write must not stop the next.
    const QList<QPair<QString, QString>> shots{{"screenshot", ""},
                                               {"splash screenshot", "-splash"},
                                               {"file dialog screenshot", "-filedialog"},
                                               {"options screenshot", "-options"}};
    QString expected;
    // For "-splash" the line reads "Could not write splash screenshot", then the path ending in
    // plain/demo-splash.png, then the reason.
    for (const auto& [what, suffix] : shots)
        expected += QStringLiteral("Could not write %1 %2: Not a directory\n")
                        .arg(what, dir.filePath("plain/demo" + suffix + ".png"));
    QCOMPARE(QString::fromUtf8(demo.standardOutput), expected);
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class.
ZEL_TEST_MAIN(tst_DemoOptions)
#include "tst_DemoOptions.moc"
