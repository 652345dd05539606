/*
 * Runs the demo executable as a child process and checks it from outside, by its printed states,
 * standard error, exit code and the log the engine writes. The expected text is put together from
 * the constants at the top, one per stretch of the model, so that a test row can swap, drop or
 * insert a single piece. One group of tests runs the demo to its end through runDemo and looks at
 * the result. The others start an EngineProcess first and pass its port with --connect; those that
 * must act while the demo is running hold it in a QProcess. Scripts, scenarios and logs share one
 * temporary directory, so a file from an earlier test can still be there.
 */
#include "TestMain.h"

// The zel-demo program run as a child process in script mode: each block of
// the script becomes KSL on the engine's socket, and the object state the
// demo prints after each update shows that its cache followed the engine.
#include "ChildRun.h"
#include "EngineProcess.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The demo model's state (examples/demo/demo.ksl), as the cache writes it.
const QString s_charts =
    QStringLiteral("CHART: Convergence\n  Chart Title = Convergence history\n  Chart Type = Line\n"
                   "  Data File = residuals.csv\n  Legend Position = Right\n  Line Colours = Automatic\n"
                   "  Log Scale = On\n  X Label = Iteration\n  Y Label = RMS residual\nEND\n"
                   "CHART: Pressure Distribution\n  Chart Title = Pressure on the boundaries\n  Chart Type = Histogram\n"
                   "  Data File = pressure-bins.csv\n  Legend Position = Inside\n  Line Colours = 0,90,200; 200,60,0\n"
                   "  Log Scale = Off\n  X Label = Pressure [Pa]\n  Y Label = Area fraction\nEND\n");
// Objects are expected sorted by type and then by name, and parameters by name within their
// object. A new constant has to keep that order, because the states are compared as whole strings.
const QString s_colourMaps = QStringLiteral("COLOUR MAP: Greyscale\n  Default = false\nEND\n"
                                            "COLOUR MAP: Rainbow\n  Default = true\nEND\n");
// A nested object comes after its parent's own parameters, two spaces deeper and with its own END.
// The printed header has a space after the colon, whereas the scripts below write TYPE:name
// without one.
const QString s_contour = QStringLiteral("CONTOUR: Pressure Contour\n  Clip Above = Off\n  Clip Below = On\n"
                                         "  Colour Map = Rainbow\n  Colour Scale = Linear\n  Domain = All Domains\n  Locations = /VECTOR VARIABLE:Velocity\n"
                                         "  Max = 101325\n  Min = 0\n  Overlay Variables = Temperature\n"
                                         "  User Range = On\n  Variable = Pressure\n  Visibility = On\n"
                                         "  ISOSURFACE: Wall Surface\n    Colour = 1.0, 0.5, 0.0\n    Colour Map = Rainbow\n"
                                         "    Colour Range = Global\n    Colour Scale = Linear\n    Colour Variable = Enthalpy\n"
                                         "    Colour Variable Boundary Values = Hybrid\n    Max = 1\n    Min = 0\n  END\nEND\n");
const QString s_frames =
    QStringLiteral("COORDINATE FRAME: Frame 1\n  Axis = Z\n  Origin = 0 [m], 0 [m], 0 [m]\nEND\n"
                   "COORDINATE FRAME: Hub\n  Axis = Frame 1_X\n  Origin = 0.25 [m], 0 [m], 1.5 [m]\nEND\n");
// An object without a name still prints the colon and the space after it, so the trailing space in
// this header is part of the comparison.
const QString s_hardcopy = QStringLiteral(
    "HARDCOPY: \n  Antialiasing = On\n  Hardcopy Filename = contour.png\n  Hardcopy Format = png\n"
    "  Hardcopy Tolerance = 0.0001\n  Image Height = 768\n  Image Scale = 100\n  Image Width = 1024\n"
    "  JPEG Image Quality = 90\n  Screen Capture = Off\n  Use Screen Size = On\n  White Background = Off\n"
    "  Working Directory = /tmp\nEND\n");
const QString s_library = QStringLiteral("LIBRARY: \n  HXL: \n    EXPRESSIONS: \n"
                                         "      Mean Temperature = (Temperature + 273.15 [K]) / 2\n"
                                         "      p0 = 101325 [Pa]\n    END\n"
                                         "    FUNCTION: ramp\n      Argument Units = K, s, s\n"
                                         "      Option = Interpolation\n    END\n  END\nEND\n");
// All that sorts before the first SCALAR VARIABLE. Density and Dichte both come before Enthalpy,
// so the rows that add them insert their text right after this piece. Constants in one source file
// are initialised from top to bottom, so each sum has to stand below its parts.
const QString s_head = s_charts + s_colourMaps + s_contour + s_frames + s_hardcopy + s_library;
const QString s_enthalpy =
    QStringLiteral("SCALAR VARIABLE: Enthalpy\n  Base Units = J kg^-1\n  Boundary Only = false\n  Has Hybrid Values = true\n"
                   "  Units = J kg^-1\n  User Level = 2\n  User Units = kJ kg^-1\n"
                   "  Variable Description = Specific enthalpy\nEND\n");
// The number 101325 occurs once here, as VarMax, so a row can replace it by text without touching
// another parameter.
const QString s_pressure =
    QStringLiteral("SCALAR VARIABLE: Pressure\n  Units = Pa\n  User Level = 1\n  VarMax = 101325\n  VarMin = 0\n"
                   "  Variable Description = Static pressure\n  Variable Group = Flow\nEND\n");
// Kept apart from its neighbours because one row deletes this object and then expects the state
// without it.
const QString s_temperature =
    QStringLiteral("SCALAR VARIABLE: Temperature\n  Units = K\n  User Level = 1\n  VarMax = 373.15\n  VarMin = 273.15\n"
                   "  Variable Group = Heat\nEND\n");
// What lies between the temperature and the velocity.
const QString s_middle =
    QStringLiteral("SCALAR VARIABLE: Wall Heat Flux\n  Base Units = W m^-2\n  Boundary Only = true\n  Has Hybrid Values = true\n"
                   "  Related Object = wall\n  Units = W m^-2\n  User Level = 1\n  User Units = W m^-2\nEND\n"
                   "UNIT SYSTEM: \n  Length Units = m\n  Preferred Units System = SI\n  Update Units to Preferred = Off\nEND\n"
                   "USER SCALAR VARIABLE: Pressure Ratio\n  Expression = Pressure / 101325\n  Quantity Type = Dimensionless\nEND\n"
                   "USER VECTOR VARIABLE: Momentum\n  Expression = 1.2 * Velocity\nEND\n");
// Left without its closing END, so that a row can close the object directly once the nested
// Velocity u is gone.
const QString s_velocityParameters =
    QStringLiteral("VECTOR VARIABLE: Velocity\n  Length = 3\n  Profile = 1, 1, 1, 0.5, 0.5, 0\n  Units = m s^-1\n"
                   "  User Level = 1\n  VarMax = 30\n  VarMin = 0\n  Variable Description = Flow velocity\n"
                   "  Variable Group = Flow\n");
// The complete object: the parameters above, the nested scalar variable, then the END that closes
// the vector variable.
const QString s_velocity =
    s_velocityParameters + QStringLiteral("  SCALAR VARIABLE: Velocity u\n    VarMax = 10\n    VarMin = -10\n  END\nEND\n");
const QString s_variables = s_enthalpy + s_pressure + s_temperature + s_middle + s_velocity;
const QString s_wireframes = QStringLiteral("WIREFRAME: Domain Outline\n  Line Width = 2\n  Visibility = On\nEND\n"
                                            "WIREFRAME: Mesh Lines\n  Line Width = 1\n  Visibility = Off\nEND\n");
// The full state the demo prints before a script block has run, and also the expected state after
// a block that changes nothing.
const QString s_model = s_head + s_variables + s_wireframes;

// The states between "=== state N" and "=== end", in order.
QStringList printedStates(const QByteArray& output)
{
    // Holds the text of each state without its marker lines. Output without a complete state gives
    // an empty list, which then fails the caller's comparison.
    QStringList states;
    // The lazy (.*?) stops at the first end marker; a greedy one would run to the last and merge
    // all the states into one. The option lets the dot match newlines, without which a state of
    // several lines would not match.
    const QRegularExpression state(QStringLiteral("=== state (\\d+)\\n(.*?)=== end\\n"),
                                   QRegularExpression::DotMatchesEverythingOption);
    auto it = state.globalMatch(QString::fromUtf8(output));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Numbers have to run 1, 2, 3 without a gap or repeat. With one state collected the next
        // must be 2; if 3 comes instead, the list is replaced by a single message, so the caller's
        // comparison fails and shows the reason.
        if (match.captured(1).toInt() != states.size() + 1)
            return {QStringLiteral("state numbered %1 out of order").arg(match.captured(1))};
        states << match.captured(2);
    }
    return states;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, initTestCase first. A slot
// whose name ends in _data fills the table for the slot of the same name, which then runs once per
// row.
class tst_DemoScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statesAfterEachBlock_data();
    void statesAfterEachBlock();
    void connectsToRunningEngineAndSolves();
    void killedEngineEndsTheScript_data();
    void killedEngineEndsTheScript();
    void silentEngineEndsTheScript();
    void badCommandLine();
    void unreadableScript();
    void selectsAnObjectThatIsNot();

private:
    ChildRun runDemo(const QStringList& arguments);
    QString writeScript(const QString& text);
    bool startSlowEngine(EngineProcess& engine, const QString& record);
    bool startEngine(EngineProcess& engine, const QString& record, const QByteArray& solve);
    static QProcessEnvironment unattendedDemoEnvironment();

    // Shared by all the tests and removed with the test object. script.ksl and slow.scenario are
    // overwritten at each use, so a test must not count on what an earlier one put there.
    QTemporaryDir m_dir;
};

void tst_DemoScript::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the other tests, so none of them runs without a
    // directory to write to.
    QVERIFY(m_dir.isValid());
}

ChildRun tst_DemoScript::runDemo(const QStringList& arguments)
{
    // Extra environment entries are given as NAME=value strings. The first hands the demo the path
    // of the engine executable, for the runs that do not use --connect.
    return ChildRun::runProgram(QStringLiteral(ZEL_DEMO_EXE), arguments,
                                {"ZEL_POSTENGINE_EXE=" + EngineProcess::executable(), "TARVO_NO_SPLASH=1"});
}

// Writes the text as UTF-8 to the one script file and returns its path, or a null string if the
// file cannot be opened. Truncating removes a longer script from an earlier row. The file is
// closed when the function returns, so its content is on disk before the demo starts.
QString tst_DemoScript::writeScript(const QString& text)
{
    const QString path = m_dir.filePath(QStringLiteral("script.ksl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text.toUtf8());
    return path;
}

void tst_DemoScript::statesAfterEachBlock_data()
{
    // The column names and types have to match the QFETCH lines of the test.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("states"); // after the model's state

    // A new object starts with its type's defaults from the demo's model file.
    const QString density = QStringLiteral("SCALAR VARIABLE: Density\n  VarMax = 1\n  VarMin = 0\nEND\n");
    // The null script becomes an empty file, so no block runs and just the model's state is
    // expected.
    QTest::newRow("no script: the model alone") << QString() << QStringList();
    // The script sets VarMin alone, so VarMax = 1 in the expected text has to come from the type's
    // defaults. The comment line does not count as a block: one state follows, not two.
    QTest::newRow("a new object") << "# add one\nSCALAR VARIABLE:Density\n  VarMin = 0\nEND\n"
                                  << QStringList{s_head + density + s_variables + s_wireframes};
    // The empty line separates two blocks, so two states follow, and the second still has the
    // change made by the first. The value stays 2e5 as typed and is not rewritten as 200000. The
    // constant is wrapped in a QString because replace() changes the string it is called on.
    QTest::newRow("change, then delete, block by block")
        << "SCALAR VARIABLE:Pressure\n  VarMax = 2e5\nEND\n\n> delete /SCALAR VARIABLE:Temperature\n"
        << QStringList{s_head + s_enthalpy + QString(s_pressure).replace("101325", "2e5") + s_temperature + s_middle
                           + s_velocity + s_wireframes,
                       s_head + s_enthalpy + QString(s_pressure).replace("101325", "2e5") + s_middle + s_velocity
                           + s_wireframes};
    // After the first block Velocity u still has VarMax and stays. After the second it has no
    // parameters left and its header and END disappear too. The four leading spaces in the removed
    // text pick the nested VarMin = -10, not the outer VarMin, which has two.
    QTest::newRow("deleting a nested object's last parameter prunes it")
        << "> delete /VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u/VarMin\n\n"
           "> delete /VECTOR VARIABLE:Velocity/SCALAR VARIABLE:Velocity u/VarMax\n"
        << QStringList{s_head + s_enthalpy + s_pressure + s_temperature + s_middle
                           + QString(s_velocity).remove("    VarMin = -10\n") + s_wireframes,
                       s_head + s_enthalpy + s_pressure + s_temperature + s_middle + s_velocityParameters + "END\n"
                           + s_wireframes};
    // The failed block still prints a state, equal to the model, so the numbering goes on and
    // Density appears in the second one.
    QTest::newRow("an unreadable line changes nothing, the next block still runs")
        << "this is not KSL\n\nSCALAR VARIABLE:Density\n  VarMin = 0\nEND\n"
        << QStringList{s_model, s_head + density + s_variables + s_wireframes};
    // Checks that the text survives the script file, the socket and the printed output as UTF-8.
    // Einheit sorts before the two defaults.
    QTest::newRow("non-ASCII names and values")
        << "SCALAR VARIABLE:Dichte\n  Einheit = kg/m³\nEND\n"
        << QStringList{s_head
                       + QStringLiteral("SCALAR VARIABLE: Dichte\n  Einheit = kg/m³\n  VarMax = 1\n  VarMin = 0\nEND\n")
                       + s_variables + s_wireframes};
    QFile copyScript(QStringLiteral(ZEL_DEMO_DATA_DIR "/copy-chart.script"));
    QVERIFY(copyScript.open(QIODevice::ReadOnly));
    // The first chart alone: everything up to the first END line, plus the four characters of that
    // line, newline included.
    const QString convergence = s_charts.left(s_charts.indexOf(QLatin1String("END\n")) + 4);
    // The copy sorts between Convergence and Pressure Distribution, so it goes right after the
    // original and the rest of the model follows. Just the header is replaced; the title
    // "Convergence history" has to stay the same in the copy.
    QTest::newRow("the shipped copy script: a chart copied with its parameters")
        << QString::fromUtf8(copyScript.readAll())
        << QStringList{convergence + QString(convergence).replace("CHART: Convergence", "CHART: Copy of Convergence")
                       + s_model.mid(convergence.size())};
}

void tst_DemoScript::statesAfterEachBlock()
{
    QFETCH(QString, script);
    QFETCH(QStringList, states);
    // The last option makes the demo leave when its work is done; without it the child would stay
    // open with its window.
    const ChildRun demo = runDemo({"--script", writeScript(script), "--quit-when-idle"});
    QVERIFY2(!demo.crashed() && demo.exitCode == 0, (demo.standardOutput + demo.standardError).constData());
    // The model's own state comes first in every row, so the table lists just the states that
    // follow it. A block that printed no state, or two, would change the length of the list and
    // fail here.
    QCOMPARE(printedStates(demo.standardOutput), QStringList{s_model} + states);
}

// --connect: the engine runs already; --solve sends the slow command, whose
// progress steps the engine plays before the last update.
void tst_DemoScript::connectsToRunningEngineAndSolves()
{
    EngineProcess engine;
    const QString record = m_dir.filePath(QStringLiteral("record.log"));
    QVERIFY2(engine.start({"--model", QStringLiteral(ZEL_DEMO_DATA_DIR "/demo.model"), "--scenario",
                           QStringLiteral(ZEL_DEMO_DATA_DIR "/demo.scenario"), "--record", record}),
             qPrintable(engine.errorText()));
    // The script is empty, so the solve is the one thing that can lead to a second state.
    const ChildRun demo = runDemo({"--connect", "127.0.0.1:" + QString::number(engine.port()), "--solve",
                                   "--script", writeScript(QString()), "--quit-when-idle"});
    QVERIFY2(!demo.crashed() && demo.exitCode == 0, (demo.standardOutput + demo.standardError).constData());
    // One state for the model and one after the solve, with the same text, because the solve
    // changes no object the demo prints.
    QCOMPARE(printedStates(demo.standardOutput), (QStringList{s_model, s_model}));
    QVERIFY(engine.waitForExit()); // the demo said goodbye
    QCOMPARE(engine.exitCode(), 0);
    QFile log(record);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The whole log is compared, so any further command recorded from the demo would fail the
    // test, not just a missing solve.
    QCOMPARE(log.readAll(), QByteArray("ACTION >solve\n"));
}

// Starts an engine whose solve is one wait of 60000 ms, longer than the 30 seconds the silent
// engine test allows the demo.
bool tst_DemoScript::startSlowEngine(EngineProcess& engine, const QString& record)
{
    // The solve runs a minute without news, so the engine keeps the demo's progress request.
    return startEngine(engine, record, "  wait 60000\n");
}

// An engine whose ">solve" takes the given steps.
bool tst_DemoScript::startEngine(EngineProcess& engine, const QString& record, const QByteArray& solve)
{
    // Each step in the solve argument has to end with a newline, since the closing line is
    // appended directly. With "  wait 60000\n" the file has three lines: the command it answers,
    // the wait and the end.
    const QString scenario = m_dir.filePath(QStringLiteral("slow.scenario"));
    QFile file(scenario);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("on ksl >solve\n" + solve + "end\n") < 0)
        return false;
    // Closing flushes the text, so the engine reads a complete scenario when it starts.
    file.close();
    return engine.start({"--scenario", scenario, "--record", record});
}

// For the demos started through QProcess instead of runDemo. They connect to an engine that is
// already running, so no engine path is set.
QProcessEnvironment tst_DemoScript::unattendedDemoEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVO_NO_SPLASH"), QStringLiteral("1"));
    // The demo leaves its event loop from an error report, with its windows still up.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:handle_abort=0"));
    return env;
}

void tst_DemoScript::killedEngineEndsTheScript_data()
{
    QTest::addColumn<QByteArray>("solve"); // the engine's steps for the command
    QTest::addColumn<bool>("kill");        // killed once the command runs; else it ends by itself
    QTest::addColumn<QByteArray>("cause"); // in the one report

    QTest::newRow("killed while the demo waits for news") << QByteArray("  wait 60000\n") << true
                                                          << QByteArray("unexpected end of transmission from engine");
    QByteArray news;
    // 299 steps with 100 ms between them keep the engine sending news for about 30 seconds, so the
    // kill falls in the middle. Dividing by 300.0 keeps the fraction: step 150 gives 0.5, where
    // whole numbers would give 0 each time.
    for (int step = 1; step < 300; ++step)
        news += "  progress " + QByteArray::number(step / 300.0) + ",Solving|solve\n  wait 100\n";
    // The link can break at different moments of the exchange, so the row asks just for a report
    // that mentions the engine.
    QTest::newRow("killed while the demo asks for news") << news << true << QByteArray("engine");
    // Here the engine ends by its own crash step, and the report has to carry the signal it named.
    QTest::newRow("the engine reports its crash") << QByteArray("  crash signal 9\n") << false
                                                  << QByteArray("Unexpected engine termination:\nsignal 9");
}

// The engine lost while the demo runs a command: the demo ends, in bounded
// time, with one report of the cause on standard error, and sends nothing
// over the lost link.
void tst_DemoScript::killedEngineEndsTheScript()
{
    QFETCH(QByteArray, solve);
    QFETCH(bool, kill);
    QFETCH(QByteArray, cause);
    EngineProcess engine;
    const QString record = m_dir.filePath(QStringLiteral("slow.log"));
    // The rows share this file name. A log left by the row before would satisfy the size check
    // below at once, before this row's command had run.
    QFile::remove(record);
    QVERIFY2(startEngine(engine, record, solve), qPrintable(engine.errorText()));

    // A QProcess rather than runDemo, because the engine has to be killed while the demo is still
    // running.
    QProcess demo;
    demo.setProcessEnvironment(unattendedDemoEnvironment());
    demo.start(QStringLiteral(ZEL_DEMO_EXE), {"--connect", "127.0.0.1:" + QString::number(engine.port()), "--solve",
                                              "--script", writeScript(QString()), "--quit-when-idle"});
    // The engine writes the command to its record, so a file that is no longer empty means the
    // solve has arrived. Killing earlier would test a failed connection instead of a lost command.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(record).size() > 0, 20000); // the command runs
    if (kill)
        engine.kill();
    // Returns false when the time runs out, so a demo that hangs fails here instead of blocking
    // the test run.
    QVERIFY2(demo.waitForFinished(ChildRun::defaultTimeoutMs()), "the demo did not end");
    const QByteArray error = demo.readAllStandardError();
    QVERIFY2(error.contains(cause), error.constData());
    // Counts the reports: a second one, for instance from another attempt to use the dead link,
    // fails the test.
    QVERIFY2(error.count("zel-demo: unexpected error:") == 1, error.constData());
    // A crash exit and a non-zero code are both accepted; what must not happen is a normal end
    // with code 0.
    QVERIFY(demo.exitStatus() == QProcess::CrashExit || demo.exitCode() != 0);
}

void tst_DemoScript::silentEngineEndsTheScript()
{
    EngineProcess engine;
    QVERIFY2(startSlowEngine(engine, m_dir.filePath(QStringLiteral("silent.log"))), qPrintable(engine.errorText()));

    // The demo waits 1 second for a reply while the engine stays silent for 60. The engine is
    // never killed, so the demo has to end through its own time limit.
    QProcess demo;
    demo.setProcessEnvironment(unattendedDemoEnvironment());
    demo.start(QStringLiteral(ZEL_DEMO_EXE), {"--connect", "127.0.0.1:" + QString::number(engine.port()), "--solve",
                                              "--script", writeScript(QString()), "--quit-when-idle",
                                              "--reply-timeout", "1"});
    // Well before the engine's minute is up.
    QVERIFY2(demo.waitForFinished(30000), "the demo did not give up on the engine");
    const QByteArray error = demo.readAllStandardError();
    QVERIFY2(error.contains("The engine has not answered for 1 s; the connection to it is closed."),
             error.constData());
    QVERIFY2(error.count("zel-demo: unexpected error:") == 1, error.constData());
    // Stricter than the test for a killed engine: a crash is not accepted, the demo has to leave
    // normally with an error code.
    QVERIFY(demo.exitStatus() == QProcess::NormalExit && demo.exitCode() != 0);
}

void tst_DemoScript::badCommandLine()
{
    // "nohost" has no colon and no port. There is no --quit-when-idle either, so the demo has to
    // end by itself because of the bad argument.
    const ChildRun demo = runDemo({"--connect", "nohost"});
    QCOMPARE(demo.exitCode, 2);
    QVERIFY2(demo.standardError.contains("zel-demo: option \"--connect\" needs HOST:PORT, not \"nohost\"\nUsage: "),
             demo.standardError.constData());
    QVERIFY2(demo.standardError.contains("--connect <HOST:PORT>"), demo.standardError.constData());
}

void tst_DemoScript::unreadableScript()
{
    // writeScript creates just script.ksl, so this name does not exist in the directory.
    const ChildRun demo = runDemo({"--script", m_dir.filePath(QStringLiteral("absent.ksl"))});
    QCOMPARE(demo.exitCode, 2);
    QVERIFY2(demo.standardError.contains("zel-demo: cannot read"), demo.standardError.constData());
}

void tst_DemoScript::selectsAnObjectThatIsNot()
{
    const ChildRun demo = runDemo({"--select", "/CONTOUR:Absent", "--quit-when-idle"});
    // A missing object is reported but is no failure: the demo carries on and leaves with code 0.
    QVERIFY2(!demo.crashed() && demo.exitCode == 0, demo.standardError.constData());
    QVERIFY2(demo.standardError.contains("zel-demo: no object \"/CONTOUR:Absent\" to select\n"),
             demo.standardError.constData());
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// below; without it the program would not link.
ZEL_TEST_GUILESS_MAIN(tst_DemoScript)
#include "tst_DemoScript.moc"
