#include "TestMain.h"

// The demo's Macros page against the stand-in engine: it loads the macro
// shipped with the demo, shows its argument form and report, and Calculate
// has the engine record the macro call while the status bar shows it.
#include "DemoEngineWindow.h"
#include "DemoMacrosPage.h"
#include "DemoWorkspaces.h"
#include "EngineInterfaceFixture.h"
#include "ModalAnswerer.h"
#include "NumberRowInput.h"
#include "ScopedLocale.h"
#include "TabWalk.h"

#include <zel/ComboParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/LineDisplayWgt.h>
#include <zel/MacroCalculator.h>
#include <zel/MacroTable.h>
#include <zel/StringParamWgt.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QStringList recorded(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The Macros page shown over a stand-in engine that records what it is sent,
// in an active window.
struct RecordingMacrosPage
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("record"));
    EngineProcess engine;
    std::unique_ptr<EngineInterfaceFixture> api;
    QStatusBar statusBar;
    std::unique_ptr<DemoWorkspaces> workspaces;
    DemoMacrosPage* page = nullptr;

    bool start()
    {
        if (!dir.isValid() || !engine.start({QStringLiteral("--record"), record}))
            return false;
        api = std::make_unique<EngineInterfaceFixture>(engine.port());
        QObject::connect(api->engine, &RemoteEngineInterface::updateObjectLists, api->engine,
                         &EngineInterface::notify);
        workspaces = std::make_unique<DemoWorkspaces>(api->engine, nullptr);
        page = DemoMacrosPage::addTo(workspaces.get(), api->engine, &statusBar);
        workspaces->resize(600, 500);
        workspaces->show();
        workspaces->activateWindow();
        return workspaces->showPage(QStringLiteral("Macros")) && zel::test::waitForWindowActive(workspaces.get());
    }
};

bool writeUtf8(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

void click(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QTest::mouseMove(widget, centre);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

// The demo's window over the stand-in engine, on its Macros page with the
// bundled macro's form and the engine idle. A failure is the test's.
void showMacrosPage(DemoEngineWindow& f, DemoMacrosPage*& page)
{
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    QTRY_VERIFY(f.engine->isIdle());
    QVERIFY(f.window.showPage(QStringLiteral("Macros")));
    page = f.window.findChild<DemoMacrosPage*>();
    QVERIFY(page);
    QTRY_VERIFY(page->runner()->findChild<MacroTable*>());
    QTRY_VERIFY(f.engine->isIdle());
}

// The folder button, and the file's path written into the dialog's name field; true once the dialog was answered.
bool openTyped(MacroCalculator* runner, const QString& file)
{
    ModalAnswerer answerer(QStringLiteral("demoFileDialog"), [&](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QSignalBlocker silent(field); // the dialog would select what the typing names
        field->setText(file);
        dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(runner->findChild<QPushButton*>(QStringLiteral("openMacroButton")), Qt::LeftButton);
    return answerer.answered();
}

// The path typed into the folder button's dialog and accepted: answers the
// refusal's text, empty when none came, and whether the dialog stayed open
// with it for another choice (then cancelled).
std::pair<QString, bool> refusedInTheDialog(MacroCalculator* runner, const QString& file)
{
    QString told;
    bool keptOpen = false;
    ModalAnswerer answerer(QStringLiteral("demoFileDialog"), [&](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QSignalBlocker silent(field); // the dialog would select what the typing names
        field->setText(file);
        dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
        QMetaObject::invokeMethod(dialog, "accept");
        told = box.text();
        keptOpen = box.answered() && dialog->isVisible();
        if (dialog->isVisible())
            QMetaObject::invokeMethod(dialog, "reject");
    });
    QTest::mouseClick(runner->findChild<QPushButton*>(QStringLiteral("openMacroButton")), Qt::LeftButton);
    return {told, keptOpen && answerer.answered()};
}

} // namespace

class tst_DemoMacrosPage : public QObject
{
    Q_OBJECT

private slots:
    void calculateHasTheEngineRecordTheCall();
    void windowsStatusBarKeepsTheCallAfterTheUpdate();
    void typedNumbersAreSentAsMeant_data();
    void typedNumbersAreSentAsMeant();
    void refusedNumberStopsCalculate();
    void typedArgumentsStayThroughTheEngine_data();
    void typedArgumentsStayThroughTheEngine();
    void tabWalksThePageAsShown();
    void folderButtonLoadsAMacroNamedInUtf8();
    void folderButtonRefusesAPathItsCommandCannotCarry();
};

void tst_DemoMacrosPage::calculateHasTheEngineRecordTheCall()
{
    RecordingMacrosPage f;
    QVERIFY2(f.start(), qPrintable(f.engine.errorText()));
    const QString& record = f.record;
    QStatusBar& statusBar = f.statusBar;
    DemoMacrosPage* page = f.page;

    // The engine read the macro file as a session.
    const QString readSession = QStringLiteral("ACTION >readsession filename=") + DemoMacrosPage::bundledMacro();
    QTRY_VERIFY(recorded(record).contains(readSession));

    MacroCalculator* runner = page->runner();
    MacroTable* form = runner->findChild<MacroTable*>();
    QVERIFY(form && form->isVisibleTo(runner));
    auto* pipe = form->findChild<StringParamWgt*>(QStringLiteral("Pipe"));
    QVERIFY(pipe);
    QVERIFY(form->findChild<IntParamWgt*>(QStringLiteral("Segments")));
    QVERIFY(form->findChild<FloatParamWgt*>(QStringLiteral("Roughness")));
    auto* fluid = form->findChild<ComboParamWgt*>(QStringLiteral("Fluid"));
    QVERIFY(fluid);
    QCOMPARE(fluid->getValueList(), (QStringList{"Water", "Air", "Oil"}));
    QVERIFY(runner->findChild<QLabel*>(QStringLiteral("commentLabel"))->isVisibleTo(runner));
    QVERIFY(runner->findChild<QPushButton*>(QStringLiteral("viewReportButton"))->isEnabled());

    pipe->lineEdit()->selectAll();
    QTest::keyClicks(pipe->lineEdit(), QStringLiteral("Outlet Pipe"));
    fluid->setValue(QStringLiteral("Air"));
    QTest::mouseClick(runner->findChild<QPushButton*>(QStringLiteral("calculateButton")), Qt::LeftButton);

    const QString call = QStringLiteral("!pressureDrop( \"Outlet Pipe\", \"20\", \"0.05\", \"Air\" );");
    QTRY_COMPARE(statusBar.currentMessage(), QStringLiteral("Macro call sent: ") + call);
    QTRY_VERIFY(recorded(record).contains(QStringLiteral("ACTION ") + call));
}

// In the demo's window the engine's update for the call comes at once; the
// status bar still shows the call after it.
void tst_DemoMacrosPage::windowsStatusBarKeepsTheCallAfterTheUpdate()
{
    DemoEngineWindow f;
    DemoMacrosPage* page = nullptr;
    showMacrosPage(f, page);
    if (QTest::currentTestFailed())
        return;

    QSignalSpy updates(f.engine, &RemoteEngineInterface::updateObjectLists);
    QTest::mouseClick(page->runner()->findChild<QPushButton*>(QStringLiteral("calculateButton")), Qt::LeftButton);
    QTRY_VERIFY(!updates.isEmpty());
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(f.window.getStatusBar()->currentMessage(),
             QStringLiteral("Macro call sent: !pressureDrop( \"Inlet Pipe\", \"20\", \"0.05\", \"Water\" );"));
}

void tst_DemoMacrosPage::typedNumbersAreSentAsMeant_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("roughness"); // typed into the float row
    QTest::addColumn<QString>("segments");  // typed into the integer row, of 1 to 200
    QTest::addColumn<QString>("call");      // the arguments sent
    QTest::addColumn<bool>("refused");      // the roughness, told with a message

    const std::pair<const char*, QByteArray> locales[] = {{"C", "C"}, {"de_DE", "de_DE.UTF-8"}};
    for (const auto& [name, locale] : locales) {
        const QString prefix = QString::fromLatin1(name) + QLatin1String(": ");
        QTest::newRow(qPrintable(prefix + "decimal commas"))
            << locale << "0,02" << "12,5" << "\"13\", \"0.02\"" << false;
        QTest::newRow(qPrintable(prefix + "comma before three digits, thousands held to the maximum"))
            << locale << "0,125" << "1.000" << "\"200\", \"0.125\"" << false;
        QTest::newRow(qPrintable(prefix + "second comma refused, the default kept"))
            << locale << "0,0,2" << "150" << "\"150\", \"0.05\"" << true;
    }
}

// A user of either kind of locale types numbers as they write them: the engine
// gets the numbers they meant, written with points, or the field refuses the
// text with a message and its value is sent.
void tst_DemoMacrosPage::typedNumbersAreSentAsMeant()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, roughness);
    QFETCH(QString, segments);
    QFETCH(QString, call);
    QFETCH(bool, refused);
    ZEL_RUN_ROWS_IN_ONE_CHILD();
    ScopedLocale userLocale(locale.constData());
    if (!userLocale.active())
        QSKIP("the locale is not installed");
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("record"));
    EngineProcess engine;
    QVERIFY2(engine.start({QStringLiteral("--record"), record}), qPrintable(engine.errorText()));
    EngineInterfaceFixture api(engine.port());
    connect(api.engine, &RemoteEngineInterface::updateObjectLists, api.engine, &EngineInterface::notify);

    QStatusBar statusBar;
    DemoWorkspaces workspaces(api.engine, nullptr);
    DemoMacrosPage* page = DemoMacrosPage::addTo(&workspaces, api.engine, &statusBar);
    workspaces.resize(600, 500);
    workspaces.show();
    workspaces.activateWindow();
    QVERIFY(workspaces.showPage(QStringLiteral("Macros")));
    QVERIFY(zel::test::waitForWindowActive(&workspaces));
    MacroCalculator* runner = page->runner();
    QTRY_VERIFY(runner->findChild<MacroTable*>());
    MacroTable* form = runner->findChild<MacroTable*>();

    auto* roughnessRow = form->findChild<FloatParamWgt*>(QStringLiteral("Roughness"));
    QVERIFY(roughnessRow);
    click(roughnessRow->display());
    QTRY_VERIFY(roughnessRow->findChild<FloatWgtStackBase*>()
                && roughnessRow->findChild<FloatWgtStackBase*>()->getValueEditor()->hasFocus());
    FloatValueEditorBase* roughnessEditor = roughnessRow->findChild<FloatWgtStackBase*>()->getValueEditor();
    roughnessEditor->selectAll();
    QTest::keyClicks(roughnessEditor, roughness);
    QCOMPARE(roughnessEditor->text(), roughness);

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")), 30000);
    IntValueEditor* segmentsEditor = form->findChild<IntParamWgt*>(QStringLiteral("Segments"))->valueEditor();
    click(segmentsEditor);
    if (refused) {
        // Once the message is closed the focus is back in the refused field.
        QTRY_VERIFY(answer.answered());
        QTRY_VERIFY(roughnessRow->findChild<FloatWgtStackBase*>()
                    && roughnessRow->findChild<FloatWgtStackBase*>()->getValueEditor()->hasFocus());
        click(segmentsEditor);
    }
    QTRY_VERIFY(segmentsEditor->hasFocus());
    segmentsEditor->selectAll();
    QTest::keyClicks(segmentsEditor, segments);
    QTest::keyClick(segmentsEditor, Qt::Key_Return);

    QTest::mouseClick(runner->findChild<QPushButton*>(QStringLiteral("calculateButton")), Qt::LeftButton);
    const QString sent = QStringLiteral("!pressureDrop( \"Inlet Pipe\", ") + call + QStringLiteral(", \"Water\" );");
    QTRY_COMPARE(statusBar.currentMessage(), QStringLiteral("Macro call sent: ") + sent);
    QTRY_VERIFY(recorded(record).contains(QStringLiteral("ACTION ") + sent));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(answer.answered(), refused);
    if (refused)
        QVERIFY2(answer.text().contains(roughness), qPrintable(answer.text()));
    QLocale::setDefault(QLocale::c());
}

// Calculate that ends the edit of a number the edit refuses sends no call and
// leaves the status bar as it was: the message shows, the focus is back in the
// number with its text selected, and the next keys correct it.
void tst_DemoMacrosPage::refusedNumberStopsCalculate()
{
    RecordingMacrosPage f;
    QVERIFY2(f.start(), qPrintable(f.engine.errorText()));
    QTRY_VERIFY(recorded(f.record).contains(QStringLiteral("ACTION >readsession filename=")
                                            + DemoMacrosPage::bundledMacro()));
    MacroCalculator* runner = f.page->runner();
    auto* roughness = runner->findChild<MacroTable*>()->findChild<FloatParamWgt*>(QStringLiteral("Roughness"));
    QVERIFY(roughness);
    const auto focusedEditor = [roughness]() -> FloatValueEditorBase* {
        auto* stack = roughness->findChild<FloatWgtStackBase*>();
        return stack && stack->getValueEditor()->hasFocus() ? stack->getValueEditor() : nullptr;
    };
    click(roughness->display());
    QTRY_VERIFY(focusedEditor());
    focusedEditor()->selectAll();
    QTest::keyClicks(focusedEditor(), QStringLiteral("0,0,7"));

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    auto* calculate = runner->findChild<QPushButton*>(QStringLiteral("calculateButton"));
    click(calculate);
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(QLatin1String("0,0,7")), qPrintable(answer.text()));
    // Whatever was sent before the sentinel has been recorded once it is.
    f.api->engine->sendKSL(QStringLiteral(">sentinel\n"));
    QTRY_VERIFY(recorded(f.record).contains(QStringLiteral("ACTION >sentinel")));
    for (const QString& line : recorded(f.record))
        QVERIFY2(!line.startsWith(QLatin1String("ACTION !pressureDrop(")), qPrintable(line));
    QCOMPARE(f.statusBar.currentMessage(), QString());
    QTRY_VERIFY(focusedEditor());
    QCOMPARE(focusedEditor()->selectedText(), QStringLiteral("0.05"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0,07"));
    click(calculate);
    const QString call = QStringLiteral("!pressureDrop( \"Inlet Pipe\", \"20\", \"0.07\", \"Water\" );");
    QTRY_VERIFY(recorded(f.record).contains(QStringLiteral("ACTION ") + call));
    QTRY_COMPARE(f.statusBar.currentMessage(), QStringLiteral("Macro call sent: ") + call);
}

void tst_DemoMacrosPage::typedArgumentsStayThroughTheEngine_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("solve");     // the engine's work: a solve started with Ctrl+R, or another object's update
    QTest::addColumn<bool>("refused");   // once Tab ends the edit
    QTest::addColumn<QString>("call");   // the arguments Calculate then sends

    const std::pair<const char*, bool> events[] = {{"another object updated", false}, {"Ctrl+R solves", true}};
    for (const auto& [event, solve] : events) {
        QTest::addRow("number no number, %s", event)
            << "Roughness" << "0.0.9" << solve << true << "\"Inlet Pipe\", \"20\", \"0.05\", \"Water\"";
        QTest::addRow("number, %s", event)
            << "Roughness" << "0.07" << solve << false << "\"Inlet Pipe\", \"20\", \"0.07\", \"Water\"";
        QTest::addRow("text, %s", event)
            << "Pipe" << "Outlet Pipe" << solve << false << "\"Outlet Pipe\", \"20\", \"0.05\", \"Water\"";
        QTest::addRow("integer, %s", event)
            << "Segments" << "35" << solve << false << "\"Inlet Pipe\", \"35\", \"0.05\", \"Water\"";
    }
}

// The engine's work while an argument is typed (an update of an unrelated
// object, a solve started from the window with Ctrl+R) leaves the typed text
// as it is, unjudged and without a message, with the focus in it; only Tab
// judges it, and Calculate sends what the user typed.
void tst_DemoMacrosPage::typedArgumentsStayThroughTheEngine()
{
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(bool, solve);
    QFETCH(bool, refused);
    QFETCH(QString, call);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("record"));
    DemoEngineWindow f(DemoEngineWindow::scenarioArguments() + QStringList{QStringLiteral("--record"), record});
    DemoMacrosPage* page = nullptr;
    showMacrosPage(f, page);
    if (QTest::currentTestFailed())
        return;
    f.window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    MacroTable* form = page->runner()->findChild<MacroTable*>();

    QLineEdit* field = clickAndType(form->findChild<ParamWgt*>(row), typed);
    QVERIFY(field);
    QWidget* focused = QApplication::focusWidget();

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")), 30000);
    if (solve) {
        QTest::keyClick(focused, Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY(recorded(record).contains(QStringLiteral("ACTION >solve")));
        QTRY_VERIFY_WITH_TIMEOUT(f.engine->isIdle(), 30000);
    } else {
        QSignalSpy notified(f.engine, &EngineInterface::notify);
        f.engine->sendKSL(QStringLiteral("SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n"));
        QTRY_VERIFY(notified.count() > 0);
    }
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY(!answer.answered());
    QCOMPARE(field->text(), typed);
    QCOMPARE(QApplication::focusWidget(), focused);

    QTest::keyClick(focused, Qt::Key_Tab);
    if (refused) {
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
        QVERIFY2(answer.text().contains(typed) && answer.text().contains(QLatin1String("stays 0.05")),
                 qPrintable(answer.text()));
    } else {
        QCoreApplication::processEvents();
        QVERIFY(!answer.answered());
    }
    if (refused) { // back in the row once the message is closed
        auto* rowWidget = form->findChild<ParamWgt*>(row);
        QTRY_VERIFY(QApplication::focusWidget() && rowWidget->isAncestorOf(QApplication::focusWidget()));
    }
    click(page->runner()->findChild<QPushButton*>(QStringLiteral("calculateButton")));
    QTRY_VERIFY(recorded(record).contains(QStringLiteral("ACTION !pressureDrop( ") + call + QStringLiteral(" );")));
}

// The argument form, loaded once the page is shown, takes its place below the
// macro's choice: Tab goes from the choice through the form to Calculate and
// View Report, and Shift+Tab the same way back.
void tst_DemoMacrosPage::tabWalksThePageAsShown()
{
    RecordingMacrosPage f;
    QVERIFY2(f.start(), qPrintable(f.engine.errorText()));
    MacroCalculator* runner = f.page->runner();
    QTRY_VERIFY(runner->findChild<MacroTable*>());
    auto* macro = runner->findChild<ComboParamWgt*>(QStringLiteral("Macro"))->findChild<QComboBox*>();
    QVERIFY(macro);
    macro->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(macro->hasFocus());

    const QStringList forward = {"Pipe:QLineEdit",         "Segments:IntValueEditor", "Roughness:FloatValueEditor",
                                 "Fluid:ValidatedComboBoxWgt", "calculateButton",     "viewReportButton"};
    QCOMPARE(tabWalk(forward.size()), forward);
    QStringList back(forward.crbegin() + 1, forward.crend());
    back << QStringLiteral("Macro:ValidatedComboBoxWgt");
    QCOMPARE(tabWalk(back.size(), true), back);
}

// A macro file in UTF-8 whose name and report hold umlauts and CJK
// characters, loaded with the folder button: the choice and the caption show
// the name as written, and View Report finds the report once the page has
// followed the engine's update.
void tst_DemoMacrosPage::folderButtonLoadsAMacroNamedInUtf8()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path())); // the file dialog's history
    const QString name = QStringLiteral("Druckabfall Prüfung 日本");
    const QString report = QStringLiteral("Bericht ü 日本.html");
    QVERIFY(writeUtf8(dir.filePath(report), QStringLiteral("<p>Abfall: 12 Pa</p>")));
    const QString macro = dir.filePath(QStringLiteral("prüfung 日本.mcr"));
    QVERIFY(writeUtf8(macro, QStringLiteral("# Macro Gui Begin\n# macro name = %1\n# macro report file = %2\n"
                                            "# macro parameter = Rohr\n# type = string\n# default = Einlass\n"
                                            "# Macro Gui End\n!sub pruefe {\n!}\n")
                                 .arg(name, report)));
    // A macro loaded with the folder button names its report relative to the working directory.
    QVERIFY(QDir::setCurrent(dir.path()));

    DemoEngineWindow f;
    DemoMacrosPage* page = nullptr;
    showMacrosPage(f, page);
    if (QTest::currentTestFailed())
        return;
    MacroCalculator* runner = page->runner();

    QVERIFY(openTyped(runner, macro));

    auto* choice = runner->findChild<ComboParamWgt*>(QStringLiteral("Macro"));
    QCOMPARE(choice->getValue(), name);
    QVERIFY(choice->getValueList().contains(name));
    QCOMPARE(runner->findChild<QLabel*>(QStringLiteral("captionLabel"))->text(), QStringLiteral("&nbsp;<b>") + name);
    QTRY_VERIFY_WITH_TIMEOUT(runner->findChild<QPushButton*>(QStringLiteral("viewReportButton"))->isEnabled(), 20000);
}

// Macro files in folders whose names hold what the engine's ">readsession"
// line cannot carry, typed into the dialog's name field: each is refused in
// the dialog, which stays open for another choice, with a box that names the
// character; the engine is sent nothing and keeps every object. A folder
// name with commas is carried as it is.
void tst_DemoMacrosPage::folderButtonRefusesAPathItsCommandCannotCarry()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path())); // the file dialog's history
    const QString macro = QStringLiteral("# Macro Gui Begin\n# macro name = Odd\n# Macro Gui End\n!sub odd {\n!}\n");
    const auto macroIn = [&](const QString& folder) {
        const QString path = dir.filePath(folder);
        return QDir().mkpath(path) && writeUtf8(path + QStringLiteral("/p.mcr"), macro) ? path + "/p.mcr" : QString();
    };

    DemoEngineWindow f(QStringList{QStringLiteral("--trace")} + DemoEngineWindow::modelArguments());
    DemoMacrosPage* page = nullptr;
    showMacrosPage(f, page);
    if (QTest::currentTestFailed())
        return;
    const QString chart = QStringLiteral("/CHART:Pressure Distribution");
    QVERIFY(!f.engine->getObjectParamsByPath(chart, EngineInterface::Cache).empty());

    const std::pair<QString, QString> refused[] = {
        {"lf\n> delete CHART:Pressure Distribution\n", "U+000A (line feed)"},
        {"cr\r> delete CHART:Pressure Distribution", "U+000D (carriage return)"},
        {"tab\tx", "U+0009 (tab)"},
        {"ls" + QString(QChar(0x2028)) + "> delete CHART:Pressure Distribution", "U+2028 (line separator)"},
        {"nel" + QString(QChar(0x85)) + "x", "U+0085 (next line)"},
        {"del\x7fx", "U+007F (delete)"},
    };
    for (const auto& [folder, reason] : refused) {
        const QString file = macroIn(folder);
        QVERIFY(!file.isEmpty());
        QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
        const auto [told, keptOpen] = refusedInTheDialog(page->runner(), file);
        QVERIFY2(keptOpen, qPrintable(folder));
        QVERIFY2(told.startsWith("The macro file \"") && told.contains(reason), qPrintable(told));
        QCOMPARE(sent.count(), 0);
        QVERIFY(!page->runner()->findChild<ComboParamWgt*>(QStringLiteral("Macro"))->getValueList().contains("Odd"));
    }
    QTRY_VERIFY(f.engine->isIdle());
    QVERIFY(!f.engine->getObjectParamsByPath(chart, EngineInterface::Cache).empty());
    const QString refusedTrace = QString::fromUtf8(f.engineProcess.standardError());
    QVERIFY2(!refusedTrace.contains(">readsession filename=" + dir.path()) && !refusedTrace.contains("delete"),
             qPrintable(refusedTrace));

    const QString commas = macroIn(QStringLiteral("a, b,c"));
    QVERIFY(openTyped(page->runner(), commas));
    QTRY_VERIFY(page->runner()->findChild<ComboParamWgt*>(QStringLiteral("Macro"))->getValueList().contains("Odd"));
    QString trace = refusedTrace;
    QTRY_VERIFY2((trace += QString::fromUtf8(f.engineProcess.standardError()))
                     .contains(">readsession filename=" + commas + "\""),
                 qPrintable(trace));
    QVERIFY(!f.engine->getObjectParamsByPath(chart, EngineInterface::Cache).empty());
}

ZEL_TEST_MAIN(tst_DemoMacrosPage)
#include "tst_DemoMacrosPage.moc"
