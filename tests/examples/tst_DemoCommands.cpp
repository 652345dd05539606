#include "TestMain.h"
#include "UserInput.h"
#include "DemoWindowTestSupport.h"

#include "CommandEditorPage.h"
#include "DemoOptions.h"
#include "ModalAnswerer.h"
#include "ShownDialogs.h"
#include "SpecialPaths.h"

#include <QDialogButtonBox>
#include <QMessageBox>

// The demo window's commands against the stand-in engine and help server: the
// log pane, the command editor, the slow solve's progress, tools, files, F1 help.

class tst_DemoCommands : public QObject
{
    Q_OBJECT

private slots:
    void logPaneShowsTheFirstLineOfEachCommand();
    void logPaneShowsACommandBeforeItsErrors();
    void commandEditorReplacesTheObject();
    void solveShowsProgress();
    void toolOutputGoesToTheLogAndItsEndToTheStatusBar();
    void toolCommandWordsArriveAsQuoted();
    void viewerFollowsAGrowingFile();
    void viewFileRefusesAPathThatIsNoFile_data();
    void viewFileRefusesAPathThatIsNoFile();
    void importRefusesAPathThatIsNoFile_data();
    void importRefusesAPathThatIsNoFile();
    void saveStateChecksTheNameBeforeSending();
    void fileNameRowsAndSaveState();
    void saveStateTakesATypedNameWhole_data();
    void saveStateTakesATypedNameWhole();
    void printFileRowRefusesWhatItsCommandCannotCarry();
    void refusedFileNameIsToldOnce_data();
    void refusedFileNameIsToldOnce();
    void f1AsksForTheTopicUnderThePointer();
};

// The log pane lists each command by its first line, whoever sent it: the
// model at start, a Delete in the tree, Apply in the editor.
void tst_DemoCommands::logPaneShowsTheFirstLineOfEachCommand()
{
    DemoFixture f;
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));
    ObjectTreeView* tree = f.window.objectTree();
    const QString model = DemoEngineWindow::demoModel().trimmed();
    QCOMPARE(f.window.logText(), QStringLiteral("Sent: %1 (%2 lines)\n")
                                     .arg(model.section(QLatin1Char('\n'), 0, 0))
                                     .arg(model.count(QLatin1Char('\n')) + 1));

    QTreeWidgetItem* temperature = tree->itemForPath(QStringLiteral("/SCALAR VARIABLE:Temperature"));
    tree->view()->scrollToItem(temperature);
    QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {}, tree->view()->visualItemRect(temperature).center());
    QTest::keyClick(tree->view(), Qt::Key_Delete);
    QTRY_VERIFY2(f.window.logText().endsWith(QStringLiteral("Sent: >delete /SCALAR VARIABLE:Temperature\n")),
                 qPrintable(f.window.logText()));
    QTRY_VERIFY(f.engine->isIdle());

    QVERIFY(f.openEditor(QStringLiteral("/SCALAR VARIABLE:Pressure")));
    auto* units = f.window.objectParams()->panel()->findChild<ParamWgt*>(QStringLiteral("Units"))->findChild<QLineEdit*>();
    QVERIFY(units);
    QTest::mouseClick(units, Qt::LeftButton);
    QTest::keyClick(units, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(units, QStringLiteral("bar"));
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/SCALAR VARIABLE:Pressure"), QStringLiteral("Units")),
                 QStringLiteral("bar"));
    const QStringList lines = f.window.logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.last().startsWith(QStringLiteral("Sent: SCALAR VARIABLE:Pressure (")), qPrintable(lines.last()));
    QVERIFY(!f.window.logText().contains(QStringLiteral("Submit")));
}

// The engine reports a bad block's errors while the block is being sent: they
// follow the block's own line, not the line of the command before it. The
// error opens the log pane, and the update that follows the command leaves
// it in the status bar.
void tst_DemoCommands::logPaneShowsACommandBeforeItsErrors()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    QTRY_COMPARE(f.window.objectTree()->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());
    QWidget* logDock = f.window.logPane()->parentWidget();
    QVERIFY(f.window.showPage(DemoWorkspaces::c_commandEditor));
    KSLEditor* editor = f.window.commandEditor()->editor();
    auto* process = editor->findChild<QPushButton*>(QStringLiteral("Process"));
    const int linesBefore = f.window.logText().count(QLatin1Char('\n'));

    editor->setText(QStringLiteral("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n"));
    QTest::mouseClick(process, Qt::LeftButton);
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/SCALAR VARIABLE:Pressure"), QStringLiteral("VarMax")),
                 QStringLiteral("2e5"));
    QTRY_VERIFY(f.engine->isIdle());
    QTRY_VERIFY(process->isEnabled());
    QVERIFY(!logDock->isVisible());

    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    editor->setText(QStringLiteral("WIREFRAME:Mesh Lines\n  Line Width 2\nEND\n"));
    QTest::mouseClick(process, Qt::LeftButton);
    QTRY_VERIFY2(f.window.logText().contains(QStringLiteral("Error: ")), qPrintable(f.window.logText()));
    QTRY_VERIFY(!updates.isEmpty());
    QTRY_VERIFY(f.engine->isIdle());
    QVERIFY2(logDock->isVisible(), "the log pane is hidden");
    QCOMPARE(f.window.getStatusBar()->currentMessage(), QStringLiteral("line 2: cannot read \"Line Width 2\""));
    const QStringList lines = f.window.logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(linesBefore);
    QCOMPARE(lines, (QStringList{QStringLiteral("Sent: SCALAR VARIABLE:Pressure (3 lines)"),
                                 QStringLiteral("Sent: WIREFRAME:Mesh Lines (3 lines)"),
                                 QStringLiteral("Error: line 2: cannot read \"Line Width 2\"")}));
}

// "Edit in Command Editor" shows the object's KSL, highlighted, in replace
// mode; edited and processed, it replaces the engine's object and the tree follows.
void tst_DemoCommands::commandEditorReplacesTheObject()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    ObjectTreeView* tree = f.window.objectTree();
    const QString path = QStringLiteral("/WIREFRAME:Mesh Lines");
    QTRY_VERIFY(tree->itemForPath(path));
    QTRY_VERIFY(f.engine->isIdle());

    QTreeWidgetItem* mesh = tree->itemForPath(path);
    tree->view()->scrollToItem(mesh);
    const QPoint at = tree->view()->viewport()->mapTo(&f.window, tree->view()->visualItemRect(mesh).center());
    QTimer::singleShot(0, [] { chooseFromMenu(QStringLiteral("Edit in Command Editor")); });
    QTest::mouseClick(f.window.windowHandle(), Qt::RightButton, Qt::NoModifier, at);

    auto* pages = f.window.findChild<QTabWidget*>(QStringLiteral("Workspace Tabs"));
    QTRY_COMPARE(pages->currentWidget(), f.window.commandEditor());
    auto* edit = f.window.commandEditor()->findChild<QTextEdit*>(QStringLiteral("ksl editor line edit"));
    QTRY_COMPARE(edit->toPlainText(),
                 QStringLiteral("&replace WIREFRAME: Mesh Lines\n  Line Width = 1\n  Visibility = Off\nEND\n"));
    bool headerCyan = false; // the header line is highlighted
    for (const QTextLayout::FormatRange& range : edit->document()->firstBlock().layout()->formats())
        headerCyan |= range.start == 0 && range.format.foreground().color() == QColor(Qt::darkCyan);
    QVERIFY(headerCyan);

    // Drop the line width, switch the lines on, process.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("On"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("&replace WIREFRAME: Mesh Lines\n  Visibility = On\nEND\n"));
    QTest::mouseClick(f.window.commandEditor()->findChild<QPushButton*>(QStringLiteral("Process")), Qt::LeftButton);

    QTRY_COMPARE(f.engine->getObjectParamValueByPath(path, QStringLiteral("Visibility")), QStringLiteral("On"));
    QCOMPARE(f.engine->getObjectParamValueByPath(path, QStringLiteral("Line Width")), QString());
    QTRY_COMPARE(tree->itemForPath(path)->checkState(0), Qt::Checked);
    QCOMPARE(childTexts(tree->itemForPath(path)), QStringList{"Visibility|On"});
    QCOMPARE(edit->toPlainText(), QStringLiteral("&replace WIREFRAME: Mesh Lines\n  Visibility = On\nEND\n"));
}

void tst_DemoCommands::solveShowsProgress()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QTRY_COMPARE(f.window.objectTree()->view()->topLevelItemCount(), 19);
    QTRY_VERIFY(f.engine->isIdle());

    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    f.window.solve();
    ProgressWgt* progress = f.window.progressWidget();
    QVERIFY(progress);
    const auto progressText = [progress] {
        const QLabel* label = progress->findChild<QLabel*>();
        return label ? label->text() : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(progressText(), QStringLiteral("Solving"), 5000);
    QVERIFY(!progress->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(updates.count(), 1, 10000);
    QVERIFY(progress->isHidden());
    QCOMPARE(f.window.objectTree()->view()->topLevelItemCount(), 19);
    // The steps go to the log pane, shown from then on.
    QVERIFY(f.window.logPane()->isVisible());
    QVERIFY2(f.window.logText().contains(QStringLiteral("Solving (")), qPrintable(f.window.logText()));
}

// Tools > Run Tool: the log pane shows the child's output (standard error
// too), each run after the last, and the status bar its exit status. By
// default the child is the engine's usage.
void tst_DemoCommands::toolOutputGoesToTheLogAndItsEndToTheStatusBar()
{
    ZEL_RUN_IN_CHILD();
    qputenv("ZEL_POSTENGINE_EXE", QFile::encodeName(EngineProcess::executable()));
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    auto* run = f.window.findChild<QAction*>(QStringLiteral("runToolAction"));
    QVERIFY(run);
    QVERIFY(!f.window.logPane()->isVisible());
    const auto runTool = [&](int status) {
        run->trigger();
        QVERIFY(f.window.logPane()->isVisible());
        QVERIFY(f.window.getStatusBar()->currentMessage().startsWith(QStringLiteral("Tool running (process ")));
        const QString ended = QStringLiteral("Tool ended with exit status %1").arg(status);
        QTRY_COMPARE_WITH_TIMEOUT(f.window.getStatusBar()->currentMessage(), ended, 20000);
    };

    runTool(0);
    QVERIFY(f.window.logText().contains(QStringLiteral("--scenario <FILE>")));

    f.window.toolRunner()->setCommand(
        {"/bin/sh", "-c", "echo first; echo second >&2; printf 'caf\\303\\251'; exit 3"});
    runTool(3);
    QVERIFY(f.window.logText().endsWith(
        QStringLiteral("\n$ /bin/sh -c 'echo first; echo second >&2; printf '\\''caf\\303\\251'\\''; exit 3'\n"
                       "first\nsecond\ncaf\u00e9")));
    // The pane follows the end of the log.
    auto* shown = f.window.logPane()->findChild<QTextEdit*>(QStringLiteral("text area"));
    QTRY_VERIFY2(shown->toPlainText().endsWith(QStringLiteral("\ncaf\u00e9")), qPrintable(shown->toPlainText()));
    QCOMPARE(f.window.logPane()->getViewBottom(), f.window.logPane()->getLineCount() - 1);
}

// --tool-command quoted as in a shell: the child gets the words the quotes
// mark, the log's "$" line shows them quoted again, and a program that cannot
// start is named.
void tst_DemoCommands::toolCommandWordsArriveAsQuoted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tool = dir.filePath(QStringLiteral("my tool.sh"));
    QFile script(tool);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor word in \"$@\"; do printf '<%s>\\n' \"$word\"; done\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    auto* run = f.window.findChild<QAction*>(QStringLiteral("runToolAction"));
    QVERIFY(run);

    struct Case
    {
        QString line;   // the option's value
        QString shown;  // the log's "$" line
        QString output; // one <word> line per argument the tool got
    };
    const QString quotedTool = QLatin1Char('\'') + tool + QLatin1Char('\'');
    const Case cases[] = {
        {quotedTool + " 'x y'", quotedTool + " 'x y'", "<x y>\n"},
        {QLatin1Char('"') + tool + "\" \"x y\"", quotedTool + " 'x y'", "<x y>\n"},
        {quotedTool + " 'a b' \"c d\" e", quotedTool + " 'a b' 'c d' e", "<a b>\n<c d>\n<e>\n"},
        {quotedTool + " \"it's\" pre' 'post ''", quotedTool + " 'it'\\''s' 'pre post' ''", "<it's>\n<pre post>\n<>\n"},
    };
    for (const Case& c : cases) {
        DemoOptions options;
        QString error;
        QVERIFY2(DemoOptions::parse({"--tool-command", c.line}, &options, &error), qPrintable(error));
        f.window.toolRunner()->setCommand({options.toolCommand.cbegin(), options.toolCommand.cend()});
        run->trigger();
        QTRY_VERIFY2_WITH_TIMEOUT(f.window.logText().endsWith("$ " + c.shown + '\n' + c.output),
                                  qPrintable(c.line + QStringLiteral(" gave:\n") + f.window.logText()), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(f.window.getStatusBar()->currentMessage(),
                                  QStringLiteral("Tool ended with exit status 0"), 20000);
    }

    const QString missing = dir.filePath(QStringLiteral("no such tool"));
    f.window.toolRunner()->setCommand({missing, QStringLiteral("x")});
    run->trigger();
    QCOMPARE(f.window.getStatusBar()->currentMessage(),
             "Cannot run '" + missing + "': Start process failed.");
}

// File > View File... (and --view-file): a window of its own shows the file
// and follows it as it grows.
void tst_DemoCommands::viewerFollowsAGrowingFile()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.window.findChild<QAction*>(QStringLiteral("viewFileAction")));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("solver.log")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("step 1\nstep 2\n");
    file.flush();

    TextView* viewer = f.window.viewFile(file.fileName());
    QVERIFY(viewer->isWindow());
    QVERIFY(zel::test::waitForWindowExposed(viewer));
    auto* shown = viewer->findChild<QTextEdit*>(QStringLiteral("text area"));
    QTRY_VERIFY(shown->toPlainText().startsWith(QStringLiteral("step 1\nstep 2")));
    file.write("step 3\n");
    file.flush();
    QTRY_VERIFY(shown->toPlainText().contains(QStringLiteral("step 2\nstep 3")));
    QPointer<TextView> closed(viewer);
    viewer->close();
    QTRY_VERIFY(closed.isNull()); // the window goes when it is closed
    QVERIFY(!f.window.logPane()->isVisible()); // the log pane stays hidden
}

namespace {

// The text of the next message box, closed as soon as it shows.
struct MessageBoxReader
{
    MessageBoxReader()
        : answerer(QString(), [this](QWidget* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                text = box->text();
            dialog->close();
        })
    {
    }
    QString text;
    ModalAnswerer answerer;
};

} // namespace

// View File of a folder, pipe, socket or device, or of a file that cannot be
// opened: no viewer, and at once a message that says why.
void tst_DemoCommands::viewFileRefusesAPathThatIsNoFile_data()
{
    SpecialPaths::addRows();
}

void tst_DemoCommands::viewFileRefusesAPathThatIsNoFile()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    MessageBoxReader box;
    const RefusalClock clock;
    QVERIFY(!f.window.viewFile(path));
    ZEL_VERIFY_AT_ONCE(clock);
    QVERIFY(box.answerer.answered());
    QCOMPARE(box.answerer.windowTitle(), QStringLiteral("View File"));
    QVERIFY2(saysWhy(box.text, path, words), qPrintable(box.text));
    QVERIFY(!f.window.findChild<TextView*>(QStringLiteral("fileViewer")));
}

// The command editor's Import... of such a path imports nothing and says why.
void tst_DemoCommands::importRefusesAPathThatIsNoFile_data()
{
    SpecialPaths::addRows();
}

void tst_DemoCommands::importRefusesAPathThatIsNoFile()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    QWidget parent;
    DemoSnippetImporter importer(&parent);
    MessageBoxReader box;
    const RefusalClock clock;
    QCOMPARE(importer.readFile(path), QString());
    ZEL_VERIFY_AT_ONCE(clock);
    QVERIFY(box.answerer.answered());
    QCOMPARE(box.answerer.windowTitle(), QStringLiteral("Import KSL"));
    QVERIFY2(saysWhy(box.text, path, words), qPrintable(box.text));

    // A file is imported whole.
    QCOMPARE(importer.readFile(paths.path(QStringLiteral("file"))), QStringLiteral("text\n"));
}

// File > Save State...: the name passes the writability check before the
// engine is asked to save; a refused or cancelled name sends nothing.
void tst_DemoCommands::saveStateChecksTheNameBeforeSending()
{
    QTemporaryDir dir;
    QFile old(dir.filePath("old.kst"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    const QString record = dir.filePath("actions");
    DemoFixture f(0, {"--record", record});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QTRY_VERIFY(f.engine->isIdle());
    const auto savedStates = [&record] {
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split('\n').filter(QStringLiteral("savestate"));
    };
    QStringList expectedStates;

    struct Case
    {
        const char* name;
        QString answer; // the button clicked in the box; empty: no box expected
        QString title;
        bool sent;
    };
    const Case cases[] = {
        {"new.kst", QString(), QString(), true},
        {"old.kst", "Cancel", "Warning", false},
        {"old.kst", "Overwrite", "Warning", true},
        {"missing/new.kst", "OK", "Error", false},
    };
    for (const Case& c : cases) {
        QSignalSpy commands(f.engine, &RemoteEngineInterface::kslSent);
        QString title;
        ModalAnswerer answerer(
            QString(),
            [&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                QVERIFY(box);
                title = box->windowTitle();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == c.answer)
                        button->click();
            },
            c.answer.isEmpty() ? 200 : 5000);
        const QString path = dir.filePath(c.name);
        QCOMPARE(f.window.saveStateTo(path), c.sent);
        QCOMPARE(answerer.answered(), !c.answer.isEmpty());
        QCOMPARE(title, c.title);
        QCOMPARE(commands.count(), c.sent ? 1 : 0);
        QTRY_VERIFY(f.engine->isIdle());
        if (c.sent)
            expectedStates << "ACTION >savestate filename = " + path + ", objects =";
        QTRY_COMPARE(savedStates(), expectedStates);
    }

    // What the command's line and list cannot carry is refused with a box
    // that names it, before the writability check and before anything is sent.
    const std::pair<QString, QString> refused[] = {
        {"lf\n> delete CHART:Pressure Distribution\n.kst", "U+000A (line feed)"},
        {"cr\r.kst", "U+000D (carriage return)"},
        {"tab\t.kst", "U+0009 (tab)"},
        {"ls" + QString(QChar(0x2028)) + ".kst", "U+2028 (line separator)"},
        {"nel" + QString(QChar(0x85)) + ".kst", "U+0085 (next line)"},
        {"a,b.kst", "holds \",\", which separates the items of its list"},
        {"a, b.kst", "holds \",\", which separates the items of its list"},
    };
    for (const auto& [name, reason] : refused) {
        QSignalSpy commands(f.engine, &RemoteEngineInterface::kslSent);
        ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QVERIFY(!f.window.saveStateTo(dir.filePath(name)));
        QVERIFY2(box.answered(), qPrintable(name));
        QVERIFY2(box.text().startsWith("The state file \"") && box.text().contains(reason), qPrintable(box.text()));
        QCOMPARE(commands.count(), 0);
        QVERIFY(!QFile::exists(dir.filePath(name)));
    }
    QSignalSpy commands(f.engine, &RemoteEngineInterface::kslSent);
    ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    QVERIFY(!f.window.saveStateTo(dir.filePath("objects.kst"), {QStringLiteral("/CHART:Pressure Distribution,x")}));
    QVERIFY(box.text().startsWith("The saved object \"/CHART:Pressure Distribution,x\" holds \",\""));
    QCOMPARE(commands.count(), 0);
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(savedStates(), expectedStates);
    QVERIFY(!f.engine->getObjectParamsByPath(QStringLiteral("/CHART:Pressure Distribution"), EngineInterface::Cache)
                 .empty());
}

// The hard-copy object's rows name files through the demo's file dialog; File >
// Save State... asks for a state file and the objects it holds, tells the
// engine, and keeps the dialog's history in the configuration directory.
void tst_DemoCommands::fileNameRowsAndSaveState()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    DemoFixture f(0, {"--trace"});
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(f.openEditor(QStringLiteral("/HARDCOPY")));
    ParamPanel* panel = f.window.objectParams()->panel();
    auto* picture = panel->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"));
    auto* directory = panel->findChild<FileParamWgt*>(QStringLiteral("Working Directory"));
    QVERIFY(picture && directory);
    QCOMPARE(picture->getFileType(), QStringLiteral("Print File"));
    QCOMPARE(picture->getValue(), QStringLiteral("contour.png"));
    QCOMPARE(directory->getFileType(), QStringLiteral("Local Directory"));
    QCOMPARE(directory->getValue(), QStringLiteral("/tmp"));

    QStringList offered;
    QString refusal;
    bool keptOpen = false;
    ModalAnswerer answerer(QStringLiteral("demoFileDialog"), [&](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("stateObjects"));
        for (int row = 0; row < table->rowCount(); ++row)
            offered << table->item(row, 0)->text();
        dialog->findChild<QCheckBox*>(QStringLiteral("saveAllObjects"))->setChecked(false);
        table->selectRow(0);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QSignalBlocker silent(field); // the dialog would select what the typing names
        // A name the command cannot carry is refused in the dialog, which
        // stays open for another choice.
        field->setText(config.path() + "/lf\n> delete CHART:Pressure Distribution\n.vow");
        dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QMetaObject::invokeMethod(dialog, "accept");
        refusal = box.text();
        keptOpen = box.answered() && dialog->isVisible();
        field->setText(config.path() + "/run");
        dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QAction* saveState = f.window.findChild<QAction*>(QStringLiteral("saveStateAction"));
    QVERIFY(saveState);
    saveState->trigger();
    QVERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Save State"));
    QCOMPARE(offered, (QStringList{"/CONTOUR:Pressure Contour", "/WIREFRAME:Domain Outline", "/WIREFRAME:Mesh Lines",
                                 "/EXPRESSIONS"}));
    const QString action = ">savestate filename = " + config.path() + "/run.vow, objects = /CONTOUR:Pressure Contour";
    QString trace; // the engine's record of what it received
    QTRY_VERIFY2((trace += QString::fromUtf8(f.engineProcess.standardError())).contains(action), qPrintable(trace));
    QVERIFY(keptOpen);
    QVERIFY2(refusal.startsWith("The state file \"" + config.path() + "/lf\\n> delete CHART:")
                 && refusal.contains(QStringLiteral("U+000A (line feed)")),
             qPrintable(refusal));
    QVERIFY2(!trace.contains(QStringLiteral("delete")), qPrintable(trace));

    QSettings saved(ConfigStoreBase::baseInstance()->getConfigDirectory() + "/file-dialog.ini", QSettings::IniFormat);
    QCOMPARE(saved.value("FileSelectionDialogBase/m_dirHistory").toStringList(), QStringList{config.path()});
}

void tst_DemoCommands::saveStateTakesATypedNameWhole_data()
{
    QTest::addColumn<QString>("typed"); // "@" for the folder the dialog shows
    QTest::addColumn<QString>("saved"); // the file the engine is told, under that folder

    QTest::newRow("a folder of the typed path holds quotes") << "@/s A \"B\" Cx/state.vow" << "s A \"B\" Cx/state.vow";
    QTest::newRow("the typed file name holds quotes") << "state \"1\".vow" << "state \"1\".vow";
    QTest::newRow("names between quotes") << "\"a\" \"b\"" << "\"a\" \"b\".vow";
}

// File > Save State..., the file's name typed into the dialog key by key and
// Save clicked: the engine is told that one file, quotes and all, and no
// other file appears where the dialog looked (the writability check creates
// the file it is given).
void tst_DemoCommands::saveStateTakesATypedNameWhole()
{
    ZEL_RUN_IN_CHILD();
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("s A \"B\" Cx")));
    DemoFixture f(0, {"--trace"});
    QVERIFY2(demoIsReady(f), qPrintable(f.engineProcess.errorText()));

    bool saveEnabled = false;
    ModalAnswerer answerer(QStringLiteral("demoFileDialog"), [&](QWidget* dialog) {
        static_cast<QFileDialog*>(dialog)->setDirectory(folder.path()); // where the user went
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        typeText(field, QString(typed).replace(QLatin1String("@"), folder.path()));
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close(); // the completer's
        QPushButton* save = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save);
        saveEnabled = save->isEnabled();
        QTest::mouseClick(save, Qt::LeftButton);
    });
    f.window.findChild<QAction*>(QStringLiteral("saveStateAction"))->trigger();
    QVERIFY(answerer.answered());
    QVERIFY(saveEnabled);
    const QString path = folder.path() + QLatin1Char('/') + saved;
    const QString action = ">savestate filename = " + path + ", objects =";
    QString trace; // the engine's record of what it received
    QTRY_VERIFY2((trace += QString::fromUtf8(f.engineProcess.standardError())).contains(action), qPrintable(trace));
    QCOMPARE(trace.count(QStringLiteral(">savestate")), 1);
    QVERIFY(QFileInfo(path).isFile());
    QStringList expected{QStringLiteral("s A \"B\" Cx"), saved.section(QLatin1Char('/'), 0, 0)};
    expected.removeDuplicates();
    expected.sort();
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), expected);
}

// The hard-copy object's print file pasted with a line break that would
// delete a chart, then Apply: the row refuses the name with a box that names
// it, and the engine keeps its print file and every object. Apply again, with
// the name still shown, stops as on a refused number: the refusal again and
// the focus back in the row, and the old print file is not applied either.
void tst_DemoCommands::printFileRowRefusesWhatItsCommandCannotCarry()
{
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    QVERIFY(f.openEditor(QStringLiteral("/HARDCOPY")));
    auto* picture = f.window.objectParams()->panel()->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"));
    QVERIFY(picture);
    const QString chart = QStringLiteral("/CHART:Pressure Distribution");
    QVERIFY(f.engine->doesObjectExist(chart));
    pasteOver(picture->findChild<QLineEdit*>(), QStringLiteral("/tmp/lf\n> delete CHART:Pressure Distribution\n.png"));

    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(box.answered());
    QVERIFY2(box.text().startsWith(QStringLiteral("The value of Hardcopy Filename \"/tmp/lf\\n> delete CHART:"))
                 && box.text().contains(QStringLiteral("U+000A (line feed)")),
             qPrintable(box.text()));
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/HARDCOPY"), QStringLiteral("Hardcopy Filename")),
             QStringLiteral("contour.png"));
    QVERIFY(f.engine->doesObjectExist(chart));

    auto* field = picture->findChild<QLineEdit*>();
    ModalAnswerer again(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(again.answered());
    QCOMPARE(again.text(), box.text());
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(field->text().startsWith(QStringLiteral("/tmp/lf\n")));
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/HARDCOPY"), QStringLiteral("Hardcopy Filename")),
             QStringLiteral("contour.png"));
    for (const QList<QVariant>& command : sent) {
        QVERIFY2(!command.at(0).toString().contains(QStringLiteral("delete"))
                     && !command.at(0).toString().contains(QStringLiteral("HARDCOPY")),
                 qPrintable(command.at(0).toString()));
    }
}

void tst_DemoCommands::refusedFileNameIsToldOnce_data()
{
    QTest::addColumn<bool>("tabFirst"); // the edit ended with Tab and its refusal told first
    QTest::addColumn<QString>("then"); // what the user does then
    QTest::newRow("Tab, another page") << true << "page";
    QTest::newRow("Tab, Tab again") << true << "Tab";
    QTest::newRow("Tab, another object") << true << "object";
    QTest::newRow("another page at once") << false << "page";
    QTest::newRow("another object at once") << false << "object";
}

// A print file pasted with a bell into the hard-copy object's row, then Tab:
// the refusal is told once, and the focus is back in the row. Leaving the row
// again with the name as it was, for another page of the window and back,
// with Tab, or for another object, tells nothing more; Apply, which takes the
// value, tells it again. Another page or object clicked while the name is
// being pasted drops it untold. Nothing reaches the engine.
void tst_DemoCommands::refusedFileNameIsToldOnce()
{
    QFETCH(bool, tabFirst);
    QFETCH(QString, then);
    ShownDialogs messages(QStringLiteral("ErrorMessage"));
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    QVERIFY(f.openEditor(QStringLiteral("/HARDCOPY")));
    auto* picture = f.window.objectParams()->panel()->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"));
    QVERIFY(picture);
    auto* field = picture->findChild<QLineEdit*>();
    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    messages.watch();

    pasteOver(field, QStringLiteral("/tmp/bell\a.png"));
    const int told = tabFirst ? 1 : 0;
    if (tabFirst) {
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(QLatin1String("U+0007 (bell)")), qPrintable(messages.shown.first()));
        QTRY_VERIFY(field->hasFocus()); // for mending
    }

    if (then == QLatin1String("page")) {
        QVERIFY(visitAnotherPageAndBack(f));
    } else if (then == QLatin1String("Tab")) {
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(!field->hasFocus());
    } else {
        const QString other = QStringLiteral("/WIREFRAME:Mesh Lines");
        clickTreeItem(f.window.objectTree()->view(), f.window.objectTree()->itemForPath(other));
        QTRY_VERIFY(f.editing(other));
    }
    // Another message would come now.
    QVERIFY2(!zel::test::waitFor([&] { return messages.shown.size() > told; }, 300),
             qPrintable(messages.shown.join(QLatin1Char('\n'))));

    if (then != QLatin1String("object")) {
        QCOMPARE(field->text(), QStringLiteral("/tmp/bell\a.png"));
        QTest::mouseClick(f.window.objectParams()->editor()->findChild<QPushButton*>(QStringLiteral("applyButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(messages.shown.size(), told + 1);
        QVERIFY2(messages.shown.last().contains(QLatin1String("U+0007 (bell)")), qPrintable(messages.shown.last()));
    }
    qApp->removeEventFilter(&messages);
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/HARDCOPY"), QStringLiteral("Hardcopy Filename")),
             QStringLiteral("contour.png"));
    for (const QList<QVariant>& command : sent)
        QVERIFY2(!command.at(0).toString().contains(QStringLiteral("HARDCOPY")), qPrintable(command.at(0).toString()));
}

void tst_DemoCommands::f1AsksForTheTopicUnderThePointer()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("help.log"));
    qputenv("TARVO5JAVA", ZEL_HELPSERVER_EXE);
    qputenv("ZEL_HELPSERVER_LOG", QFile::encodeName(log));
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QApplication::setActiveWindow(&f.window);
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    const auto helpLines = [&log] {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n').filter(QRegularExpression("^TARVOPRE:"));
    };

    ObjectTreeView* tree = f.window.objectTree();
    QCursor::setPos(tree->view()->viewport()->mapToGlobal(tree->view()->viewport()->rect().center()));
    QTest::keyClick(&f.window, Qt::Key_F1);
    QTRY_COMPARE(helpLines(), QStringList{"TARVOPRE:Object Tree"});

    QCursor::setPos(f.window.statusBar()->mapToGlobal(QPoint(2, 2)));
    QTest::keyClick(&f.window, Qt::Key_F1);
    QTRY_COMPARE(helpLines(), (QStringList{"TARVOPRE:Object Tree", "TARVOPRE:Demo Main Window"}));

    // The help server outlives the application by design; the test's own must not.
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch pid = QRegularExpression("^PID (\\d+)$", QRegularExpression::MultilineOption)
                                            .match(QString::fromUtf8(file.readAll()));
    QVERIFY(pid.hasMatch());
    ::kill(static_cast<pid_t>(pid.captured(1).toInt()), SIGTERM);
}

ZEL_TEST_MAIN(tst_DemoCommands)
#include "tst_DemoCommands.moc"
