/*
 * Loads small macro files into a macro runner and checks the forms it builds, the warnings it
 * shows and the commands that reach a traced engine process. A file's header becomes a MacroTable
 * inside the runner, and Calculate turns the values of the shown table into one subroutine call.
 * Tests take a mark with requestCount(), act, and read what was sent since then with sent(). The
 * engine, its fixture and the dialog store live for the whole run, while the folder and the runner
 * are new for each test. Modal boxes block their caller, so the object that answers them has to
 * exist before the action that opens them.
 */
#include "TestMain.h"

#include "../files/FileDialogTestSupport.h"
#include "CerrCapture.h"
#include "SpecialPaths.h"
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "UserInput.h"

#include <zel/ComboParamWgt.h>
#include <zel/ConfigStoreBase.h>
#include <zel/FileParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/LineDisplayWgt.h>
#include <zel/MacroCalculator.h>
#include <zel/MacroTable.h>
#include <zel/ParamPanel.h>
#include <zel/PreferencesIF.h>
#include <zel/StringParamWgt.h>
#include <zel/ValidatedComboBoxWgt.h>
#include <zel/WidgetFactory.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The runner with its loader opened up, as an application subclass uses it.
class Runner : public MacroCalculator
{
public:
    using MacroCalculator::MacroCalculator;
    using MacroCalculator::loadMacro;
};

using Store = RecordingDialogStore<ConfigStoreBase>;

// The standard factory, telling when one of its widgets goes.
class WatchingFactory : public WidgetFactory
{
public:
    // Asked at the moment a widget goes, so clearing it also silences the widgets already made.
    // Whatever it refers to has to live until it is cleared.
    std::function<void()> onDestroyed;

protected:
    // Adds a watcher to what the standard factory makes; a type it does not know gives null, which
    // is passed on. The watcher holds a pointer to this factory, so the factory has to outlive its
    // widgets. destroyed() is emitted from the QObject destructor, when the parameter widget's own
    // part is already gone, so the callback gets no widget to look at.
    ParamWgt* doCreateWidget(QWidget* parent, const QString& name, const QString& type,
                             Attributes attributes) const override
    {
        ParamWgt* widget = WidgetFactory::doCreateWidget(parent, name, type, std::move(attributes));
        if (widget)
            QObject::connect(widget, &QObject::destroyed, [this] {
                if (onDestroyed)
                    onDestroyed();
            });
        return widget;
    }
};

// A macro with a form: text, integer, float and choice arguments, a comment
// and a separator, and a report file.
const char* const c_dropMacro = "# Pressure drop over a pipe\n"
                                "#\n"
                                "# Macro Gui Begin\n"
                                "#   macro name = Pressure Drop\n"
                                "#   macro report file = drop.html\n"
                                "#   macro parameter = Note\n"
                                "#     type = comment\n"
                                "#     default = Computes the <i>drop</i>.\n"
                                "#   macro parameter = Pipe\n"
                                "#     type = string\n"
                                "#     default = inlet\n"
                                "#   macro parameter = Count\n"
                                "#     type = integer\n"
                                "#     range = 1, 100\n"
                                "#     default = 10\n"
                                "#   macro parameter = Line\n"
                                "#     type = separator\n"
                                "#   macro parameter = Factor\n"
                                "#     type = float\n"
                                "#     default = 0.5\n"
                                "#   macro parameter = Fluid\n"
                                "#     Type = COMBO\n"
                                "#     List = Water, Air\n"
                                "#     Default = Air\n"
                                "# Macro Gui End\n"
                                "!sub pdrop {\n"
                                "!  my ($pipe, $count, $factor, $fluid) = @_;\n"
                                "!}\n";

// Wraps header lines into a complete macro file with one subroutine, "run". The body has to
// consist of whole lines, each with its "# " and line end, or it would run into the end marker.
// Both texts go in with a single arg() call, so a percent sign in the name is not taken for a
// placeholder.
QString named(const char* name, const QString& body)
{
    return QStringLiteral("# Macro Gui Begin\n# macro name = %1\n%2# Macro Gui End\n!sub run {\n!}\n")
        .arg(QLatin1String(name), body);
}

// isVisibleTo() tells whether the table would show if the runner did, so the answer does not
// depend on the runner being on screen. Tables of macros that are loaded but not chosen are
// skipped; null means that no form is shown.
MacroTable* shownTable(MacroCalculator& runner)
{
    for (MacroTable* table : runner.findChildren<MacroTable*>())
        if (table->isVisibleTo(&runner))
            return table;
    return nullptr;
}

// The choice is found by its object name, which is also its key in the panel's state, next to the
// arguments of the form.
ComboParamWgt* macroChoice(MacroCalculator& runner)
{
    return runner.findChild<ComboParamWgt*>(QStringLiteral("Macro"));
}

// Answers the warning box the user is shown, and keeps what it said.
ModalAnswerer answerWarning()
{
    // The caller has to keep the result in a variable before it triggers the warning. The box runs
    // its own event loop, so nothing after the triggering call executes until it has been
    // answered.
    return ModalAnswerer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
}

QPushButton* button(MacroCalculator& runner, const char* name)
{
    return runner.findChild<QPushButton*>(QLatin1String(name));
}

// Gives null for a missing table as well as for an argument that is no text row, so callers check
// the field and not the steps before it.
QLineEdit* textField(MacroTable* table, const char* argument)
{
    auto* row = table ? table->findChild<StringParamWgt*>(QLatin1String(argument)) : nullptr;
    return row ? row->lineEdit() : nullptr;
}

// Replaces the text of an argument's field as a user would.
void retype(QLineEdit* field, const QString& text)
{
    // A failed check here leaves just this helper; the test function itself goes on.
    QVERIFY(field);
    field->selectAll();
    // Deleting first makes an empty text work too: keyClicks() with nothing to type would
    // otherwise leave the old value selected but in place.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Sends real mouse events, so a click can move the focus and end an open edit.
// QAbstractButton::click() does neither.
void clickCentre(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QTest::mouseMove(widget, centre);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

// The line edit that shows the argument's number while the focus is in it:
// a float row's value editor once its edit is open, an integer row's box.
QLineEdit* focusedNumber(MacroTable* table, const QString& argument)
{
    // Null stands for "not being edited", whatever the cause, so tests can poll this function
    // until the focus arrives.
    QWidget* focus = QApplication::focusWidget();
    if (auto* row = table->findChild<FloatParamWgt*>(argument)) {
        auto* stack = row->findChild<FloatWgtStackBase*>();
        return stack && stack->getValueEditor() == focus ? stack->getValueEditor() : nullptr;
    }
    auto* row = table->findChild<IntParamWgt*>(argument);
    // In an integer row the focus belongs to the box, while the text and its selection belong to
    // the line edit inside it. The float row's editor above is itself the line edit.
    return row && row->valueEditor() == focus ? row->valueEditor()->findChild<QLineEdit*>() : nullptr;
}

// Opens the edit of the argument's number as a click does.
void startNumberEdit(MacroTable* table, const QString& argument)
{
    // A float row shows a display until it is clicked, an integer row has its box all the time.
    // The argument has to be one of these two kinds, as the second branch does not check for null.
    if (auto* row = table->findChild<FloatParamWgt*>(argument))
        clickCentre(row->display());
    else
        clickCentre(table->findChild<IntParamWgt*>(argument)->valueEditor());
}

} // namespace

class tst_MacroCalculator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formFromHeader();
    void descriptorRules_data();
    void descriptorRules();
    void callTexts_data();
    void callTexts();
    void refusedNumberStopsTheCalculation_data();
    void refusedNumberStopsTheCalculation();
    void argumentTheCallCannotCarry_data();
    void argumentTheCallCannotCarry();
    void loadingSendsTheSessionRead();
    void slowCallKeepsTheEngineBusy();
    void missingAndEmptyFiles();
    void betaMacros_data();
    void betaMacros();
    void loadingTwiceGivesAFreshForm();
    void macroChoiceListsNewNamesLast();
    void switchingKeepsEachMacrosValues();
    void relatedFiles();
    void macroFileThatIsNoFile_data();
    void macroFileThatIsNoFile();
    void relatedFileThatIsNoFile_data();
    void relatedFileThatIsNoFile();
    void headerTextInUtf8();
    void viewReportFollowsTheFile();
    void viewReportWithoutAMacro();
    void viewReportThatIsNoFile_data();
    void viewReportThatIsNoFile();
    void captionFollowsTheMacro();
    void openAsksForAPlaySession();
    void closeHidesTheHoldingWindow();
    void panelIndexHoldsOnlyLiveTables();

private:
    // Writes into the test's own folder, replaces a file of the same name and returns the full
    // path.
    QString write(const QString& name, const QString& text);
    // The commands the engine received from request number "from" on. A query of its own marks the
    // end, so a command still on its way is not missed.
    QStringList sent(int from) { return tracedCommandsBeforeSentinel(*m_traced, m_fixture->engine, from); }
    int requestCount();
    void setBeta(bool on);

    // Declared first and so destroyed last: the fixture below is connected to this process.
    std::unique_ptr<TracedEngine> m_traced;
    std::unique_ptr<EngineInterfaceFixture> m_fixture;
    std::unique_ptr<Store> m_store;
    // Holds the configuration of the run, apart from that of the user.
    QTemporaryDir m_configHome;
    // Declared before the runner, which is given its address, so that it is still there when the
    // runner's widgets go.
    WidgetFactory m_factory;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the folder and the factory, hence gone before them even without cleanup().
    std::unique_ptr<Runner> m_runner;
};

void tst_MacroCalculator::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    // Has to come before the preferences are created in the next statement, so that they start
    // from an empty configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
    PreferencesIF::instance(PreferencesIF::PostProcessing);
    // Calls of the subroutine "slow" take a while.
    m_traced = std::make_unique<TracedEngine>(QByteArray(), QByteArray("on ksl !slow(\n  wait 300\nend\n"));
    // A failure in initTestCase() skips the tests altogether, so the process's own error text is
    // the one hint why.
    QVERIFY2(m_traced->started, qPrintable(m_traced->process.errorText()));
    m_fixture = std::make_unique<EngineInterfaceFixture>(m_traced->process.port());
    m_store = std::make_unique<Store>();
}

void tst_MacroCalculator::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The preference lives in a singleton and not in the runner. betaMacros() switches it on, and
    // without this line the following tests would run with it.
    setBeta(false);
    m_runner = std::make_unique<Runner>(&m_factory, nullptr, "runner");
    // Key presses, focus and mouse clicks need a runner that is on screen.
    m_runner->show();
}

void tst_MacroCalculator::cleanup()
{
    // Runs after a failed test as well. The runner goes while its folder still exists, since
    // init() replaces the folder later.
    m_runner.reset();
}

QString tst_MacroCalculator::write(const QString& name, const QString& text)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // The comparison is in UTF-8 bytes, as a text with umlauts has more bytes than characters.
    // QVERIFY cannot be used in a function that returns a value, so a failed write ends the run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) != text.toUtf8().size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The number of requests the engine has received: all the library sent so
// far, once a query sent now has arrived after them.
int tst_MacroCalculator::requestCount()
{
    const int traced = m_traced->requests().size();
    // The sentinel query has to be counted too, since it sits in the trace. With 12 requests
    // traced, 3 more arriving and the sentinel, the result is 12 + 3 + 1 = 16, and the next
    // request gets index 16.
    return traced + requestsBeforeSentinel(*m_traced, m_fixture->engine, traced).size() + 1;
}

void tst_MacroCalculator::setBeta(bool on)
{
    PreferencesIF::instance()->setPrefValue(QStringLiteral("Enable Beta Features"), on);
}

// --- The form ---------------------------------------------------------------------------

void tst_MacroCalculator::formFromHeader()
{
    // The second argument asks the engine to read the file as a session, which is off here. The
    // third is the directory put in front of the report file's name; an empty one leaves the name
    // as written.
    m_runner->loadMacro(write(QStringLiteral("drop.mcr"), QLatin1String(c_dropMacro)), false, QString());

    MacroTable* table = shownTable(*m_runner);
    QVERIFY(table);
    // "Note" and "Line" are missing on purpose: a comment and a separator take up a parameter line
    // but give the call no argument.
    QCOMPARE(table->argumentNames(), (QStringList{"Pipe", "Count", "Factor", "Fluid"}));
    // The header names no subroutine, so the first one in the file is taken.
    QCOMPARE(table->subroutine(), QStringLiteral("pdrop"));
    QVERIFY(table->findChild<StringParamWgt*>(QStringLiteral("Pipe")));
    auto* count = table->findChild<IntParamWgt*>(QStringLiteral("Count"));
    QVERIFY(count);
    QVERIFY(table->findChild<FloatParamWgt*>(QStringLiteral("Factor")));
    auto* fluid = table->findChild<ComboParamWgt*>(QStringLiteral("Fluid"));
    QVERIFY(fluid);
    QCOMPARE(fluid->getValueList(), (QStringList{"Water", "Air"})); // capitalised keys read all the same

    ParamMap state;
    table->getState(state);
    // Numbers are kept as text, the way they later appear in the call. "Air" is the second entry
    // of its list, so it can come from the default alone.
    QCOMPARE(state, (ParamMap{{"Pipe", "inlet"}, {"Count", "10"}, {"Factor", "0.5"}, {"Fluid", "Air"}}));

    auto* comment = m_runner->findChild<QLabel*>(QStringLiteral("commentLabel"));
    QVERIFY(comment->isVisibleTo(m_runner.get()));
    // The comment stands in a label of the runner, outside the table, and has to be changed
    // whenever another macro is chosen.
    QCOMPARE(comment->text(), QStringLiteral("Computes the <i>drop</i>."));
    QCOMPARE(macroChoice(*m_runner)->getValueList(), QStringList{"Pressure Drop"});
    QCOMPARE(macroChoice(*m_runner)->getValue(), QStringLiteral("Pressure Drop"));
}

void tst_MacroCalculator::descriptorRules_data()
{
    QTest::addColumn<QString>("body"); // header lines between the markers
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("defaults"); // name=value, in argument order

    // A new parameter line drops what came before it unless an attribute has marked it as used, so
    // "a" vanishes and "b" stays.
    QTest::newRow("two parameter lines in a row: the first has nothing to mark it")
        << "# macro parameter = a\n# macro parameter = b\n# type = string\n# default = x\n" << QStringList{"b"}
        << "b=x";
    QTest::newRow("attributes before the first parameter line name nothing")
        << "# type = string\n# macro parameter = a\n# type = string\n" << QStringList{"a"} << "a=";
    QTest::newRow("a name attribute before any parameter line names one")
        << "# name = early\n# type = string\n# default = e\n" << QStringList{"early"} << "early=e";
    // The name and the default do not make an argument; without a type there is nothing to ask the
    // factory for. The form is still shown, with no rows.
    QTest::newRow("a descriptor without a type") << "# macro parameter = a\n# default = 1\n" << QStringList()
                                                 << "";
    // An unknown type loses its own row and no more. The row after it also shows that "int" is
    // accepted besides "integer".
    QTest::newRow("a type the factory does not know")
        << "# macro parameter = a\n# type = colour\n# macro parameter = b\n# type = int\n# default = 3\n"
        << QStringList{"b"} << "b=3";
    // The text between the first and the second equals sign is the value: "default = x = y" gives
    // "x", and the rest is dropped.
    QTest::newRow("a value between two equals signs")
        << "# macro parameter = a\n# type = string\n# default = x = y\n" << QStringList{"a"} << "a=x";
    QTest::newRow("lines with an empty key or value are skipped")
        << "# macro parameter = a\n# type = string\n# default =\n# = 5\n# =\n" << QStringList{"a"} << "a=";
    QTest::newRow("a line without an equals sign is skipped")
        << "# macro parameter = a\n# just words\n# type = string\n# default = w\n" << QStringList{"a"} << "a=w";
}

void tst_MacroCalculator::descriptorRules()
{
    QFETCH(QString, body);
    QFETCH(QStringList, arguments);
    QFETCH(QString, defaults);

    m_runner->loadMacro(write(QStringLiteral("m.mcr"), named("M", body)), false, QString());
    MacroTable* table = shownTable(*m_runner);
    QVERIFY(table);
    QCOMPARE(table->argumentNames(), arguments);
    ParamMap state;
    table->getState(state);
    QStringList values;
    // The names are taken in the order of the header. state[name] yields an empty text for a
    // missing key, so the comparison of the argument names above is what catches a lost argument.
    for (const QString& name : arguments)
        values << name + QLatin1Char('=') + state[name];
    QCOMPARE(values.join(QLatin1Char(',')), defaults);
}

// --- Calculate ---------------------------------------------------------------------------------

void tst_MacroCalculator::callTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed"); // "argument=text" typed into a text field, or empty
    QTest::addColumn<QString>("call");

    QTest::newRow("the form's values in order, each in double quotes")
        << QString::fromLatin1(c_dropMacro) << "" << "!pdrop( \"inlet\", \"10\", \"0.5\", \"Air\" );";
    QTest::newRow("a typed value")
        << QString::fromLatin1(c_dropMacro) << "Pipe=outlet 2" << "!pdrop( \"outlet 2\", \"10\", \"0.5\", \"Air\" );";
    // The text after the equals sign is empty but the entry as a whole is not, so the field does
    // get cleared. The argument keeps its place as "", or the later ones would move up.
    QTest::newRow("an emptied value still counts")
        << QString::fromLatin1(c_dropMacro) << "Pipe=" << "!pdrop( \"\", \"10\", \"0.5\", \"Air\" );";
    // One blank follows the opening parenthesis and one precedes the closing one, also with
    // nothing in between.
    QTest::newRow("no arguments: two blanks between the parentheses")
        << named("Bare", QString()) << "" << "!run(  );";
    QTest::newRow("the header's subroutine wins over the first one")
        << "# Macro Gui Begin\n# macro subroutine = second\n# macro parameter = a\n# type = string\n"
           "# default = 1\n# Macro Gui End\n!sub first\n!sub second\n"
        << "" << "!second( \"1\" );";
    // Without a form there is one field for the whole argument list. It goes into the call as
    // typed, so the user writes the quotes and commas.
    QTest::newRow("fallback form: the first subroutine, the arguments as typed")
        << "# no form here\n!sub first {\n!}\n!sub second {\n!}\n" << "Arguments=\"a\", 2"
        << "!first( \"a\", 2 );";
    // An unfinished header counts as no header: its parameter "a" is ignored, and the fallback
    // form calls the first subroutine with an empty list.
    QTest::newRow("fallback form: a header without its end marker")
        << "# Macro Gui Begin\n# macro parameter = a\n# type = string\n!sub only\n" << "" << "!only(  );";
}

void tst_MacroCalculator::callTexts()
{
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QString, call);

    m_runner->loadMacro(write(QStringLiteral("call.mcr"), file), false, QString());
    if (!typed.isEmpty()) {
        // Splitting at the first equals sign leaves any later one to the typed text.
        const int equals = typed.indexOf(QLatin1Char('='));
        retype(textField(shownTable(*m_runner), qPrintable(typed.left(equals))), typed.mid(equals + 1));
    }
    // Taken after loading and typing, so that the list below holds just what the click caused.
    const int from = requestCount();
    QTest::mouseClick(button(*m_runner, "calculateButton"), Qt::LeftButton);
    QCOMPARE(sent(from), QStringList{call});
    // In the raw trace the command carries the prefix "SKSL ", which sent() leaves out. This line
    // checks which kind of request carried it.
    QVERIFY(m_traced->requests().mid(from).contains(QStringLiteral("SKSL ") + call));
}

void tst_MacroCalculator::refusedNumberStopsTheCalculation_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("focusLeaves"); // Calculate clicked, or pressed as its shortcut does
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("call");

    for (const bool focusLeaves : {true, false}) {
        const QString how = focusLeaves ? QStringLiteral(", Calculate clicked") : QStringLiteral(", focus kept");
        // The correction is typed with a comma and reaches the call with a point, so it also
        // covers the decimal comma.
        QTest::newRow(qPrintable("float row" + how)) << "Factor" << "0.5" << focusLeaves << "0,25"
                                                     << "!pdrop( \"inlet\", \"10\", \"0.25\", \"Air\" );";
        QTest::newRow(qPrintable("integer row" + how)) << "Count" << "10" << focusLeaves << "12"
                                                       << "!pdrop( \"inlet\", \"12\", \"0.5\", \"Air\" );";
    }
}

// A typed number that the end of its edit refuses stops the calculation that
// ended the edit: the message shows, no call is sent, and the focus is back in
// the number with its text selected. The next keys correct it, and Calculate
// sends the call.
void tst_MacroCalculator::refusedNumberStopsTheCalculation()
{
    QFETCH(QString, argument);
    QFETCH(QString, kept);
    QFETCH(bool, focusLeaves);
    QFETCH(QString, corrected);
    QFETCH(QString, call);

    m_runner->loadMacro(write(QStringLiteral("drop.mcr"), QLatin1String(c_dropMacro)), false, QString());
    MacroTable* table = shownTable(*m_runner);
    QVERIFY(table);
    // Keyboard focus exists just in the active window. Without the wait, focusWidget() may be null
    // and the edit would not be found.
    m_runner->activateWindow();
    QVERIFY(zel::test::waitForWindowActive(m_runner.get()));
    QPushButton* calculate = button(*m_runner, "calculateButton");
    // The two ways end the edit differently. A mouse click takes the focus to the button first,
    // while click() leaves it in the number, so the runner has to end the edit itself before it
    // builds the call.
    const auto calculateNow = [&] {
        if (focusLeaves)
            clickCentre(calculate);
        else
            calculate->click();
    };
    startNumberEdit(table, argument);
    QTRY_VERIFY(focusedNumber(table, argument));
    // With the old number selected the keys replace it; otherwise "5+5" would be mixed with "10"
    // or "0.5".
    focusedNumber(table, argument)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5+5"));

    const int from = requestCount();
    // Created before the calculation starts, because the message may block calculateNow() until it
    // is closed.
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    calculateNow();
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(QLatin1String("5+5")), qPrintable(answer.text()));
    QCOMPARE(sent(from), QStringList());
    // The focus may come back a turn of the event loop after the message has closed, hence the
    // retry.
    QTRY_VERIFY(focusedNumber(table, argument));
    QCOMPARE(focusedNumber(table, argument)->text(), kept);
    // The selection matters to the user: the next keys replace the number. The typing below relies
    // on it and selects nothing itself, so "12" has to replace "10" and not join it.
    QCOMPARE(focusedNumber(table, argument)->selectedText(), kept);

    QTest::keyClicks(QApplication::focusWidget(), corrected);
    // A new mark, so that the comparison also shows that the refused calculation is not sent late,
    // in addition to the corrected one.
    const int again = requestCount();
    calculateNow();
    QCOMPARE(sent(again), QStringList{call});
}

void tst_MacroCalculator::argumentTheCallCannotCarry_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // how the message shows the character

    const QString form = QString::fromLatin1(c_dropMacro);
    const QString fallback = QStringLiteral("# no form here\n!sub first {\n!}\n");
    QTest::newRow("line separator") << form << "Pipe" << QStringLiteral("in\u2028let") << "U+2028 (line separator)";
    QTest::newRow("next line") << form << "Pipe" << QStringLiteral("in\u0085let") << "U+0085 (next line)";
    // Quotes are allowed in this field, since the user writes the argument list in full. The line
    // separator alone is the reason for the refusal.
    QTest::newRow("fallback form's arguments") << fallback << "Arguments" << QStringLiteral("\"a\u2028\", 2")
                                               << "U+2028 (line separator)";
    // The form's values are written between double quotes: one inside would
    // end the value and make the rest more arguments or another call.
    QTest::newRow("quote in a form's value") << form << "Pipe" << QStringLiteral("Say \"hi\"")
                                             << "holds the quote \", which ends the quoted value";
    // Written out unchecked, this would read !pdrop( "x" ); !other( "y", "10", "0.5", "Air" ); and
    // so make two calls out of one value.
    QTest::newRow("quote that would start another call")
        << form << "Pipe" << QStringLiteral("x\" ); !other( \"y") << "holds the quote \"";
}

// A text argument holding what no command can carry stops the calculation with
// a message that names the argument and shows the character; nothing is sent.
void tst_MacroCalculator::argumentTheCallCannotCarry()
{
    QFETCH(QString, file);
    QFETCH(QString, argument);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    m_runner->loadMacro(write(QStringLiteral("call.mcr"), file), false, QString());
    QLineEdit* field = textField(shownTable(*m_runner), qPrintable(argument));
    QVERIFY(field);
    // QTest builds key clicks from Latin-1 characters, and U+2028 is not one of them, so the text
    // is pasted.
    pasteOver(field, typed);
    const int from = requestCount();
    const ModalAnswerer warning = answerWarning();
    QTest::mouseClick(button(*m_runner, "calculateButton"), Qt::LeftButton);
    QTRY_VERIFY(warning.answered());
    // The message has to open with the argument's name and the start of its quoted value, so that
    // the user can find the field in a long form.
    QVERIFY2(warning.text().startsWith(QStringLiteral("The value of ") + argument + QStringLiteral(" \""))
                 && warning.text().contains(shown),
             qPrintable(warning.text()));
    QCOMPARE(sent(from), QStringList());
}

void tst_MacroCalculator::loadingSendsTheSessionRead()
{
    const QString path = write(QStringLiteral("session.mcr"), QLatin1String(c_dropMacro));
    int from = requestCount();
    m_runner->loadMacro(path, true, QString());
    // With no related files in the header, the request to read the file is all the engine gets.
    // Loading a macro does not call it.
    QCOMPARE(sent(from), QStringList{QStringLiteral(">readsession filename=") + path});

    // The fallback form: the chosen subroutine is called.
    m_runner->loadMacro(write(QStringLiteral("two.mcr"), QStringLiteral("!sub first\n!sub second\n")), false,
                        QString());
    auto* function = shownTable(*m_runner)->findChild<ComboParamWgt*>(QStringLiteral("Function"));
    QVERIFY(function);
    QCOMPARE(function->getValueList(), (QStringList{"first", "second"}));
    // "first" would be called by default, so choosing "second" shows that the call follows the
    // combo and not the order in the file.
    function->setValue(QStringLiteral("second"));
    retype(textField(shownTable(*m_runner), "Arguments"), QStringLiteral("1, 2"));
    from = requestCount();
    QTest::mouseClick(button(*m_runner, "calculateButton"), Qt::LeftButton);
    QCOMPARE(sent(from), QStringList{"!second( 1, 2 );"});
}

void tst_MacroCalculator::slowCallKeepsTheEngineBusy()
{
    m_runner->loadMacro(write(QStringLiteral("slow.mcr"), QStringLiteral("!sub slow {\n!}\n")), false, QString());
    const int from = requestCount();
    // Cleared after requestCount(), since its own query may leave events behind.
    m_fixture->observer.events.clear();
    QTest::mouseClick(button(*m_runner, "calculateButton"), Qt::LeftButton);
    // Still busy right after the click: the click does not wait for the answer. The script delays
    // calls of this subroutine, which makes the state long enough to be seen.
    QVERIFY(m_fixture->observer.processing);
    QTRY_VERIFY(!m_fixture->observer.processing);
    // One pair for the whole wait. A busy state that was left and entered again in between would
    // add events.
    QCOMPARE(m_fixture->observer.events, (QStringList{"enter", "exit"}));
    QCOMPARE(sent(from), QStringList{"!slow(  );"}); // the fallback form, no arguments typed
}

void tst_MacroCalculator::missingAndEmptyFiles()
{
    const QString missing = m_dir->filePath(QStringLiteral("gone.mcr"));
    int from = requestCount();
    {
        CerrCapture err;
        m_runner->loadMacro(missing, true, QString());
        m_runner->loadMacro(QString(), true, QString());
        // Two loads, one warning: an empty name is passed over in silence, a name without a file
        // is reported.
        QCOMPARE(QString::fromStdString(err.text()),
                 QStringLiteral("WARNING: Cannot find macro file: %1\n").arg(missing));
    }
    // Session reading was asked for both times, so the check for the file has to come before the
    // request to the engine.
    QCOMPARE(sent(from), QStringList());

    // Without subroutines nothing is added, but the engine has read the session.
    const QString plain = write(QStringLiteral("plain.mcr"), named("Plain", QString()).remove(QStringLiteral("!sub")));
    // Taking out "!sub" turns "!sub run {" into " run {", which leaves a valid header but nothing
    // to call.
    from = requestCount();
    m_runner->loadMacro(plain, true, QString());
    QCOMPARE(sent(from), QStringList{QStringLiteral(">readsession filename=") + plain});
    QVERIFY(m_runner->findChildren<MacroTable*>().isEmpty());
    QCOMPARE(macroChoice(*m_runner)->getValueList(), QStringList());

    // Calculate without a macro sends nothing.
    from = requestCount();
    // There is no table to build a call from, and the click has to be harmless.
    QTest::mouseClick(button(*m_runner, "calculateButton"), Qt::LeftButton);
    QCOMPARE(sent(from), QStringList());
}

// --- Registry -----------------------------------------------------------------------------------

void tst_MacroCalculator::betaMacros_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("beta");

    QTest::newRow("marked, preference off") << "Drop (Beta)" << false;
    QTest::newRow("marked in lower case, preference off") << "drop (beta)" << false;
    QTest::newRow("marked, preference on") << "Drop (BETA)" << true;
    // The parentheses belong to the mark, so the bare word in a name does not hold a macro back.
    QTest::newRow("not marked, preference off") << "Drop Beta" << false;
}

void tst_MacroCalculator::betaMacros()
{
    QFETCH(QString, name);
    QFETCH(bool, beta);

    const bool marked = name.contains(QLatin1String("(beta)"), Qt::CaseInsensitive);
    // A marked name needs the preference, an unmarked one loads either way.
    const bool loads = !marked || beta;
    setBeta(beta);
    m_runner->loadMacro(write(QStringLiteral("first.mcr"), named("First", QString())), false, QString());
    // A guarded pointer turns null if the table is deleted, so the check further down can tell a
    // hidden form from a destroyed one.
    QPointer<MacroTable> first = shownTable(*m_runner);
    QVERIFY(first);

    const QString body = QStringLiteral("# macro parameter = a\n# type = string\n");
    m_runner->loadMacro(write(QStringLiteral("beta.mcr"), named(qPrintable(name), body)), false, QString());

    QCOMPARE(macroChoice(*m_runner)->getValueList(), loads ? (QStringList{"First", name}) : QStringList{"First"});
    QCOMPARE(macroChoice(*m_runner)->getValue(), loads ? name : QStringLiteral("First"));
    QCOMPARE(m_runner->findChildren<MacroTable*>().size(), loads ? 2 : 1);
    QVERIFY(first);
    // After a refusal the first form stays on screen. After a successful load it still exists, but
    // the new form is shown in its place.
    QCOMPARE(shownTable(*m_runner) == first, !loads);
}

void tst_MacroCalculator::loadingTwiceGivesAFreshForm()
{
    const QString path = write(QStringLiteral("drop.mcr"), QLatin1String(c_dropMacro));
    m_runner->loadMacro(path, false, QString());
    QPointer<MacroTable> before = shownTable(*m_runner);
    retype(textField(before, "Pipe"), QStringLiteral("typed"));

    m_runner->loadMacro(path, false, QString());
    // Checked without running the event loop: the old table is deleted during the load, not later.
    QVERIFY(!before); // the old form is gone
    QCOMPARE(m_runner->findChildren<MacroTable*>().size(), 1);
    QCOMPARE(macroChoice(*m_runner)->getValueList(), QStringList{"Pressure Drop"});
    // The default is back, so the typed text is not carried over to the new form.
    QCOMPARE(textField(shownTable(*m_runner), "Pipe")->text(), QStringLiteral("inlet"));
}

void tst_MacroCalculator::macroChoiceListsNewNamesLast()
{
    m_runner->loadMacro(write(QStringLiteral("b.mcr"), QStringLiteral("!sub b\n")), false, QString());
    m_runner->loadMacro(write(QStringLiteral("a.mcr"), QStringLiteral("!sub a\n")), false, QString());
    // Sorting the whole list would give "a", "b". Just the names already there are sorted and the
    // new one is put at the end, so "a" follows "b" here.
    QCOMPARE(macroChoice(*m_runner)->getValueList(), (QStringList{"b", "a"}));
    m_runner->loadMacro(write(QStringLiteral("c.mcr"), QStringLiteral("!sub c\n")), false, QString());
    // The earlier "b", "a" are now sorted to "a", "b" before "c" is added.
    QCOMPARE(macroChoice(*m_runner)->getValueList(), (QStringList{"a", "b", "c"}));
    QCOMPARE(macroChoice(*m_runner)->getValue(), QStringLiteral("c"));
}

void tst_MacroCalculator::switchingKeepsEachMacrosValues()
{
    m_runner->loadMacro(write(QStringLiteral("drop.mcr"), QLatin1String(c_dropMacro)), false, QString());
    MacroTable* drop = shownTable(*m_runner);
    retype(textField(drop, "Pipe"), QStringLiteral("outlet"));
    m_runner->loadMacro(write(QStringLiteral("other.mcr"), named("Other", QString())), false, QString());
    MacroTable* other = shownTable(*m_runner);
    QVERIFY(other && other != drop);
    auto* comment = m_runner->findChild<QLabel*>(QStringLiteral("commentLabel"));
    QVERIFY(!comment->isVisibleTo(m_runner.get())); // the other macro has none

    // The user picks the first macro again in the combo.
    auto* choice = macroChoice(*m_runner)->findChild<ValidatedComboBoxWgt*>();
    QVERIFY(choice);
    QTRY_COMPARE(choice->currentText(), QStringLiteral("Other")); // the combo shows a new value on its next turn
    // The list is "Pressure Drop", "Other", so one step up from the second entry reaches the
    // first.
    QTest::keyClick(choice, Qt::Key_Up);
    QCOMPARE(choice->currentText(), QStringLiteral("Pressure Drop"));
    // The same table object is shown again, not a rebuilt one, which is why the text typed before
    // the switch is still in it.
    QCOMPARE(shownTable(*m_runner), drop);
    QVERIFY(!other->isVisibleTo(m_runner.get()));
    QVERIFY(comment->isVisibleTo(m_runner.get()));
    QCOMPARE(textField(drop, "Pipe")->text(), QStringLiteral("outlet"));

    // A name without a macro shows no form and Calculate sends nothing.
    m_runner->setMacro(QStringLiteral("Nothing"));
    // An unknown name hides the form and its comment. Leaving the old form up would let Calculate
    // run a macro other than the one named.
    QCOMPARE(shownTable(*m_runner), nullptr);
    QVERIFY(!comment->isVisibleTo(m_runner.get()));
    const int from = requestCount();
    QTest::mouseClick(button(*m_runner, "calculateButton"), Qt::LeftButton);
    QCOMPARE(sent(from), QStringList());
}

// --- Related files ---------------------------------------------------------------------------

void tst_MacroCalculator::relatedFiles()
{
    write(QStringLiteral("one.ksl"), QStringLiteral("A:one\n  x = 1\nEND\n"));
    // write() does not create folders, so this has to exist before the next file.
    QDir(m_dir->path()).mkdir(QStringLiteral("sub"));
    write(QStringLiteral("sub/two.ksl"), QStringLiteral("A:two\n  y = 2\nEND\n"));
    // The names are relative and are looked up beside the macro file, also through a subfolder.
    // The file in the middle is missing, to show that the ones around it are still used.
    const QString path = write(QStringLiteral("related.mcr"),
                               named("Related", QStringLiteral("# macro related files = one.ksl, gone.ksl, sub/two.ksl\n")));
    const QString missing = QDir(m_dir->path()).absoluteFilePath(QStringLiteral("gone.ksl"));

    int from = requestCount();
    {
        CerrCapture err;
        m_runner->loadMacro(path, true, QString());
        QCOMPARE(QString::fromStdString(err.text()),
                 QStringLiteral("WARNING: Cannot find macro file: %1\n referred to in macro Related\n").arg(missing));
    }
    // The files that were found are joined in the order of the header and sent as a single command
    // after the session request. The trace writes a line end as a backslash and an n, hence the
    // doubled backslashes.
    QCOMPARE(sent(from), (QStringList{QStringLiteral(">readsession filename=") + path,
                                      QStringLiteral("A:one\\n  x = 1\\nEND\\nA:two\\n  y = 2\\nEND\\n")}));
    QCOMPARE(macroChoice(*m_runner)->getValue(), QStringLiteral("Related"));

    // Loaded without session reading, the list is an attribute like any other.
    from = requestCount();
    {
        CerrCapture err;
        m_runner->loadMacro(path, false, QString());
        // The list still names a missing file. No warning means that the names are not even looked
        // up when session reading is off.
        QCOMPARE(err.text(), std::string());
    }
    QCOMPARE(sent(from), QStringList());
}

// A macro file that is a folder, a pipe, a socket or a device is refused at
// once with a warning that says what it is; the engine is asked to read nothing.
void tst_MacroCalculator::macroFileThatIsNoFile_data()
{
    SpecialPaths::addRows(SpecialPaths::SpecialFilesOnly);
}

void tst_MacroCalculator::macroFileThatIsNoFile()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    const int from = requestCount();
    // Started before the load, to measure the refusal. Opening a pipe for reading would block
    // until someone writes to it, so the kind of file has to be found out beforehand.
    const RefusalClock clock;
    {
        const ModalAnswerer warning = answerWarning();
        m_runner->loadMacro(path, true, QString());
        // True as soon as loadMacro() returns, since the box is modal and has been closed by then.
        QVERIFY(warning.answered());
        QCOMPARE(warning.windowTitle(), QStringLiteral("Macro File"));
        QVERIFY2(saysWhy(warning.text(), path, words), qPrintable(warning.text()));
    }
    ZEL_VERIFY_AT_ONCE(clock);
    QCOMPARE(sent(from), QStringList());
    QVERIFY(m_runner->findChildren<MacroTable*>().isEmpty());
}

// A related file that is no file to read is left out with a warning; the
// macro loads.
void tst_MacroCalculator::relatedFileThatIsNoFile_data()
{
    SpecialPaths::addRows(SpecialPaths::SpecialFilesOnly);
}

void tst_MacroCalculator::relatedFileThatIsNoFile()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    // Written beside the special file and not into the test's usual folder, because the related
    // name is looked up relative to the macro file.
    QFile macro(paths.path(QStringLiteral("related.mcr")));
    QVERIFY(macro.open(QIODevice::WriteOnly));
    macro.write(named("Related", QStringLiteral("# macro related files = %1\n").arg(name)).toUtf8());
    macro.close();
    const RefusalClock clock;
    {
        const ModalAnswerer warning = answerWarning();
        m_runner->loadMacro(macro.fileName(), true, QString());
        QVERIFY(warning.answered());
        QVERIFY2(saysWhy(warning.text(), path, words), qPrintable(warning.text()));
    }
    ZEL_VERIFY_AT_ONCE(clock);
    // The refusal costs the macro its related file but not its place in the list.
    QCOMPARE(macroChoice(*m_runner)->getValue(), QStringLiteral("Related"));
}

// A header in UTF-8 with umlauts and CJK characters: every text of it is read
// as written, and the files it names are found.
void tst_MacroCalculator::headerTextInUtf8()
{
    const QString name = QStringLiteral("Druckabfall Prüfung 日本");
    const QString reportName = QStringLiteral("Bericht ü 日本.html");
    const QString argument = QStringLiteral("Länge 日本");
    // The report and the related file have names outside ASCII, so they are found just when the
    // header is decoded as UTF-8 and the names are encoded correctly for the file system.
    write(reportName, QStringLiteral("<p>Abfall: 12 Pa</p>"));
    write(QStringLiteral("Teil ü 日本.ksl"), QStringLiteral("A:one\n  x = 1\nEND\n"));
    const QString path = write(QStringLiteral("prüfung 日本.mcr"),
                               QStringLiteral("# Macro Gui Begin\n"
                                              "#   macro name = %1\n"
                                              "#   macro subroutine = prüfe\n"
                                              "#   macro report file = %2\n"
                                              "#   macro related files = Teil ü 日本.ksl\n"
                                              "#   macro parameter = Hinweis\n"
                                              "#     type = comment\n"
                                              "#     default = Prüft den Abfall 日本.\n"
                                              "#   macro parameter = %3\n"
                                              "#     type = combo\n"
                                              "#     list = kurz, 長い\n"
                                              "#     default = 長い\n"
                                              "# Macro Gui End\n"
                                              "!sub prüfe {\n!}\n")
                                   .arg(name, reportName, argument));

    int from = requestCount();
    {
        CerrCapture err;
        // Session reading is on so that the related file is looked up, and the folder is given so
        // that the report's name becomes a full path.
        m_runner->loadMacro(path, true, m_dir->path());
        QCOMPARE(QString::fromStdString(err.text()), QString()); // the related file is found
    }
    QCOMPARE(sent(from), (QStringList{QStringLiteral(">readsession filename=") + path,
                                      QStringLiteral("A:one\\n  x = 1\\nEND\\n")}));
    QCOMPARE(macroChoice(*m_runner)->getValueList(), QStringList{name});
    QCOMPARE(macroChoice(*m_runner)->getValue(), name);
    QCOMPARE(m_runner->findChild<QLabel*>(QStringLiteral("captionLabel"))->text(), QStringLiteral("&nbsp;<b>") + name);
    QCOMPARE(m_runner->findChild<QLabel*>(QStringLiteral("commentLabel"))->text(),
             QStringLiteral("Prüft den Abfall 日本."));

    MacroTable* table = shownTable(*m_runner);
    QVERIFY(table);
    QCOMPARE(table->subroutine(), QStringLiteral("prüfe"));
    QCOMPARE(table->argumentNames(), QStringList{argument});
    auto* choice = table->findChild<ComboParamWgt*>(argument);
    QVERIFY(choice);
    QCOMPARE(choice->label(), argument);
    // The default is the second entry, so a wrongly decoded default could not pass as the first
    // choice.
    QCOMPARE(choice->getValueList(), (QStringList{"kurz", "長い"}));
    QCOMPARE(table->reportFile(), m_dir->path() + QLatin1Char('/') + reportName);
    // The view button follows the report file when this is called, so the call has to come before
    // the check.
    m_runner->updateKSL();
    QVERIFY(button(*m_runner, "viewReportButton")->isEnabled());

    from = requestCount();
    QTest::mouseClick(button(*m_runner, "calculateButton"), Qt::LeftButton);
    // Both the subroutine's name and the chosen value have to arrive at the engine as they stand
    // in the file.
    QCOMPARE(sent(from), QStringList{QStringLiteral("!prüfe( \"長い\" );")});
}

// --- View Report -------------------------------------------------------------------------------

void tst_MacroCalculator::viewReportFollowsTheFile()
{
    const QString body = QStringLiteral("# macro report file = report.html\n");
    m_runner->loadMacro(write(QStringLiteral("r.mcr"), named("Reported", body)), false, m_dir->path());
    MacroTable* table = shownTable(*m_runner);
    const QString report = m_dir->path() + QStringLiteral("/report.html");
    QCOMPARE(table->reportFile(), report);
    QPushButton* view = button(*m_runner, "viewReportButton");
    // The button is brought up to date by this call. The test repeats it after each change on
    // disk, as creating or removing the file alone is not expected to change the button.
    m_runner->updateKSL();
    QVERIFY(!view->isEnabled());

    write(QStringLiteral("report.html"), QStringLiteral("<p>Drop: 12 Pa</p>"));
    m_runner->updateKSL();
    QVERIFY(view->isEnabled());

    QString shownFile;
    QString shownText;
    // Runs while the click below is still waiting in the dialog. It has to copy what it needs and
    // close the dialog, or the click would not return. A missing browser gives empty texts and
    // thus a failed comparison, not a crash.
    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        auto* browser = dialog->findChild<QTextBrowser*>();
        shownFile = browser ? browser->source().toLocalFile() : QString();
        shownText = browser ? browser->toPlainText() : QString();
        dialog->close();
    });
    QTest::mouseClick(view, Qt::LeftButton);
    QVERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Macro Report"));
    QCOMPARE(answerer.parentSeen(), table);
    QCOMPARE(shownFile, report);
    QCOMPARE(shownText, QStringLiteral("Drop: 12 Pa"));

    QVERIFY(QFile::remove(report));
    m_runner->updateKSL();
    QVERIFY(!view->isEnabled());

    // Loaded without a report directory the name stays as the header gives it.
    m_runner->loadMacro(write(QStringLiteral("r2.mcr"), named("Plain Report", body)), false, QString());
    QCOMPARE(shownTable(*m_runner)->reportFile(), QStringLiteral("report.html"));
}

void tst_MacroCalculator::viewReportWithoutAMacro()
{
    // The default report lies in the working directory.
    const QString previous = QDir::currentPath();
    // The working directory belongs to the whole process. It is restored right after the call and
    // before the checks, because a failed check leaves the function at once.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    write(QStringLiteral("tarvo_macro_out.html"), QStringLiteral("<p>Last run</p>"));
    m_runner->setMacro(QStringLiteral("Unknown"));
    QString shownText;
    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        auto* browser = dialog->findChild<QTextBrowser*>();
        shownText = browser ? browser->toPlainText() : QString();
        dialog->close();
    });
    // Called by name through the meta-object system, so renaming the slot would still compile and
    // fail here at run time.
    QMetaObject::invokeMethod(m_runner.get(), "viewResults");
    QDir::setCurrent(previous);
    QVERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Macro Report Viewer"));
    // Without a table the runner itself is the parent, and the title differs from that of a
    // macro's own report.
    QCOMPARE(answerer.parentSeen(), m_runner.get());
    QCOMPARE(shownText, QStringLiteral("Last run"));
}

// A report that is a pipe, a device or a folder opens no browser to wait
// on it: a warning says what it is.
void tst_MacroCalculator::viewReportThatIsNoFile_data()
{
    SpecialPaths::addRows(SpecialPaths::SpecialFilesOnly);
}

void tst_MacroCalculator::viewReportThatIsNoFile()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    const QString body = QStringLiteral("# macro report file = %1\n").arg(name);
    // The special file's folder is passed as the report directory, so directory and name together
    // lead to it.
    m_runner->loadMacro(write(QStringLiteral("r.mcr"), named("Reported", body)), false, paths.folder());
    m_runner->updateKSL();
    QPushButton* view = button(*m_runner, "viewReportButton");
    // The button asks just whether something exists at that path, so it is enabled. What kind of
    // thing it is gets checked on the click.
    QVERIFY(view->isEnabled());
    const RefusalClock clock;
    {
        const ModalAnswerer warning = answerWarning();
        QTest::mouseClick(view, Qt::LeftButton);
        QVERIFY(warning.answered());
        QVERIFY2(saysWhy(warning.text(), path, words), qPrintable(warning.text()));
    }
    ZEL_VERIFY_AT_ONCE(clock);
    // No report window may be left open behind the warning.
    QVERIFY(!QApplication::activeModalWidget());
}

// --- Caption, open, close -----------------------------------------------------------------------

void tst_MacroCalculator::captionFollowsTheMacro()
{
    auto* caption = m_runner->findChild<QLabel*>(QStringLiteral("captionLabel"));
    QVERIFY(caption);
    m_runner->setCaptionText(QStringLiteral("Macros"));
    // The label gets rich text: a fixed blank and a bold tag in front of the caption. Comparisons
    // have to include that prefix.
    QCOMPARE(caption->text(), QStringLiteral("&nbsp;<b>Macros"));
    m_runner->loadMacro(write(QStringLiteral("drop.mcr"), QLatin1String(c_dropMacro)), false, QString());
    QCOMPARE(caption->text(), QStringLiteral("&nbsp;<b>Pressure Drop"));

    // A runner built with these flags shows the caption set by hand and keeps it when a macro is
    // loaded, unlike the one above, whose caption becomes the macro's name.
    Runner fixedCaption(&m_factory, nullptr, "fixed", true, true, true, false);
    fixedCaption.setCaptionText(QStringLiteral("Macros"));
    fixedCaption.loadMacro(m_dir->filePath(QStringLiteral("drop.mcr")), false, QString());
    QCOMPARE(fixedCaption.findChild<QLabel*>(QStringLiteral("captionLabel"))->text(),
             QStringLiteral("&nbsp;<b>Macros"));

    Runner bare(&m_factory, nullptr, "bare", false, false, false, true);
    // This runner has no caption label, so the call has to cope with there being nothing to write
    // to.
    bare.setCaptionText(QStringLiteral("Macros"));
    QVERIFY(!bare.findChild<QLabel*>(QStringLiteral("captionLabel")));
    QVERIFY(!bare.findChild<QPushButton*>(QStringLiteral("closeButton")));
    bare.show();
    // The macro choice exists here but is hidden, while the caption and the close button are not
    // created in the first place.
    QVERIFY(!macroChoice(bare)->isVisibleTo(&bare));
}

void tst_MacroCalculator::openAsksForAPlaySession()
{
    const QString path = write(QStringLiteral("drop.mcr"), QLatin1String(c_dropMacro));
    // The dialog store serves all tests, so requests recorded earlier have to go before the exact
    // comparison.
    m_store->dialog()->requests.clear();
    m_store->dialog()->answer = path;
    const int from = requestCount();
    QTest::mouseClick(button(*m_runner, "openMacroButton"), Qt::LeftButton);
    QCOMPARE(m_store->dialog()->requests, QStringList{"Play Session start= check=1 extension=1 local=0"});
    // Opening from the button reads the file as a session, like loadMacro() with true as its
    // second argument.
    QCOMPARE(sent(from), QStringList{QStringLiteral(">readsession filename=") + path});
    QCOMPARE(macroChoice(*m_runner)->getValue(), QStringLiteral("Pressure Drop"));

    m_store->dialog()->answer.clear(); // the user cancels
    QTest::mouseClick(button(*m_runner, "openMacroButton"), Qt::LeftButton);
    // The cancelled dialog leaves the form that was loaded before.
    QCOMPARE(m_runner->findChildren<MacroTable*>().size(), 1);
}

void tst_MacroCalculator::closeHidesTheHoldingWindow()
{
    QWidget holder;
    // Belongs to the holder, which deletes it. The holder can therefore live on the stack and the
    // runner on the heap.
    auto* held = new Runner(&m_factory, &holder, "held");
    holder.show();
    QTest::mouseClick(button(*held, "closeButton"), Qt::LeftButton);
    // The button hides the window around the runner, not just the runner inside it.
    QVERIFY(!holder.isVisible());

    // A runner on its own has no window to hide: it stays.
    QTest::mouseClick(button(*m_runner, "closeButton"), Qt::LeftButton);
    QVERIFY(m_runner->isVisible());
}

// Replaced and refused tables leave the panel before they go: the panel's
// own state then holds only what is on screen, also while a table's widgets
// are being destroyed (an observer of a widget's end may read the panel).
void tst_MacroCalculator::panelIndexHoldsOnlyLiveTables()
{
    // Declared before the runner so that it outlives it: the widgets still reach for this factory
    // while they are destroyed.
    WatchingFactory factory;
    Runner runner(&factory, nullptr, "watched");
    runner.show();
    auto* panel = runner.findChild<ParamPanel*>();
    QVERIFY(panel);
    QStringList statesSeen;
    // Declared last of these, so it runs first when the function ends, also after a failed check.
    // Without it the runner's destruction would call the callback, which writes to a list that is
    // gone by then.
    const auto stopWatching = qScopeGuard([&] { factory.onDestroyed = nullptr; });
    factory.onDestroyed = [&] {
        ParamMap state;
        panel->getState(state);
        // Records how many parameters the panel lists while a widget is being destroyed. A table
        // still listed at that moment would raise the count.
        statesSeen << QString::number(int(state.size()));
    };

    const QString path = write(QStringLiteral("drop.mcr"), QLatin1String(c_dropMacro));
    runner.loadMacro(path, false, QString());
    retype(textField(shownTable(runner), "Pipe"), QStringLiteral("typed"));
    runner.loadMacro(path, false, QString()); // re-registration
    // Four entries for the four argument widgets of the old form. The list was not cleared between
    // the loads, so the first load destroyed no watched widget.
    QCOMPARE(statesSeen, (QStringList{"5", "5", "5", "5"})); // the new form's four and the macro choice

    ParamMap state;
    panel->getState(state);
    // Both forms have an argument "Pipe". The default "inlet" shows that the name now leads to the
    // new row; the old one held "typed".
    QCOMPARE(state[QStringLiteral("Pipe")], QStringLiteral("inlet"));
    QVERIFY(panel->hasParam(QStringLiteral("Pipe")));

    statesSeen.clear();
    // The name comes after the first argument: the refused form has a widget.
    const QString beta = QStringLiteral("# Macro Gui Begin\n# macro parameter = Only Beta\n# type = string\n"
                                        "# macro parameter = Next\n# macro name = Beta (Beta)\n# Macro Gui End\n"
                                        "!sub run\n");
    runner.loadMacro(write(QStringLiteral("beta.mcr"), beta), false, QString()); // the beta exit
    // One entry, as "Only Beta" was the one widget made before the name line revealed the mark.
    // The count of 1 also means that the arguments of "Pressure Drop" are not listed at that
    // moment.
    QCOMPARE(statesSeen, QStringList{"1"}); // the macro choice alone: the refused form is out
    QVERIFY(!panel->hasParam(QStringLiteral("Only Beta")));
    state.clear();
    panel->getState(state);
    // count() is used because state[...] would add the key it is asked for.
    QCOMPARE(state.count(QStringLiteral("Only Beta")), std::size_t(0));
    // After the refusal the choice still names the macro loaded before.
    QCOMPARE(state[QStringLiteral("Macro")], QStringLiteral("Pressure Drop"));
}

ZEL_TEST_MAIN(tst_MacroCalculator)
#include "tst_MacroCalculator.moc"
