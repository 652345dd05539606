/*
 * Checks how a command line and the environment turn into EngineOptions. parse() reads the
 * arguments and either fills the options or returns false with a message;
 * takeFilesFromEnvironment() then fills in what the arguments left open, so it has to run second.
 * Rows with "-g" stand for the library's way of starting the engine, which changes what
 * announcesPort() and the accept limit give. The tests build their own options and environments,
 * so variables set on the machine do not reach them.
 */
#include "TestMain.h"

#include "EngineOptions.h"

#include <QtTest>

using zel::engine::EngineOptions;

class tst_EngineOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void filesFromEnvironment_data();
    void filesFromEnvironment();
    void announcesPort_data();
    void announcesPort();
    void generatedModelSize_data();
    void generatedModelSize();
    void acceptLimit_data();
    void acceptLimit();
};

// In rows that expect an error the other columns are fillers; parse() the test returns before it
// looks at them.
void tst_EngineOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("viewerPort");
    QTest::addColumn<int>("externalPort");
    QTest::addColumn<QString>("files"); // scenario|model|record|host
    QTest::addColumn<bool>("trace");

    // -g and -v take no value here, while the other options take the next argument. Both -p and
    // --port set the port.
    QTest::newRow("the library's command line")
        << QStringList{"-g", "-p", "25600", "-v", "-vp", "0", "-externalport", "4711"} << ""
        << 25600 << 0 << 4711 << "|||" << false;
    QTest::newRow("by hand, own options") << QStringList{"--port", "0", "--scenario", "s.txt", "--model", "m.txt",
                                                          "--record", "r.log", "--host", "localhost", "--trace"}
                                          << "" << 0 << 0 << 0 << "s.txt|m.txt|r.log|localhost" << true;
    QTest::newRow("nothing given") << QStringList() << "" << 0 << 0 << 0 << "|||" << false;
    // The value is what follows the equals sign, so the colons of "::1" come through unchanged.
    QTest::newRow("values after equals signs")
        << QStringList{"-p=7", "--host=::1", "-externalport=8"} << "" << 7 << 0 << 8 << "|||::1" << false;
    QTest::newRow("unknown option") << QStringList{"-x"} << "Unknown option 'x'." << 0 << 0 << 0 << "" << false;
    // A single dash introduces a whole word, which is what lets "-vp" and "-externalport" work.
    // The price is that "-gv" does not mean -g and -v.
    QTest::newRow("a word is one option, not letters")
        << QStringList{"-gv"} << "Unknown option 'gv'." << 0 << 0 << 0 << "" << false;
    QTest::newRow("missing value") << QStringList{"-g", "-p"} << "Missing value after '-p'." << 0 << 0 << 0 << ""
                                   << false;
    QTest::newRow("stray argument") << QStringList{"-g", "model.txt"} << "unexpected argument \"model.txt\"" << 0 << 0
                                    << 0 << "" << false;
    // 65535 is the highest port number, so 65536 is the first one refused.
    QTest::newRow("port out of range") << QStringList{"-p", "65536"}
                                       << "option \"-p\" needs a port number, not \"65536\"" << 0 << 0 << 0 << "" << false;
    // "-1" is taken as the value of -vp although it starts with a dash, so the message is about
    // the port and not about an unknown option.
    QTest::newRow("negative port") << QStringList{"-vp", "-1"} << "option \"-vp\" needs a port number, not \"-1\""
                                   << 0 << 0 << 0 << "" << false;
    QTest::newRow("port with text") << QStringList{"--port", "80x"} << "option \"--port\" needs a port number, not \"80x\""
                                    << 0 << 0 << 0 << "" << false;
    // The message names the spelling that carried the bad value, not the one that came first.
    QTest::newRow("bad port after an equals sign, given twice")
        << QStringList{"--port=1", "-p=x"} << "option \"-p\" needs a port number, not \"x\"" << 0 << 0 << 0 << ""
        << false;
}

void tst_EngineOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    EngineOptions options;
    QString seen;
    // The result and the message have to agree: true with an empty message, or false with the
    // expected one.
    QCOMPARE(EngineOptions::parse(arguments, &options, &seen), error.isEmpty());
    QCOMPARE(seen, error);
    if (!error.isEmpty())
        return;
    QFETCH(int, port);
    QFETCH(int, viewerPort);
    QFETCH(int, externalPort);
    QFETCH(QString, files);
    QFETCH(bool, trace);
    // The casts bring the ports to the type of the int columns, as QCOMPARE wants both sides
    // alike.
    QCOMPARE(int(options.port), port);
    QCOMPARE(int(options.viewerPort), viewerPort);
    QCOMPARE(int(options.externalPort), externalPort);
    QCOMPARE(QStringList({options.scenarioFile, options.modelFile, options.recordFile, options.host}).join('|'), files);
    QCOMPARE(options.trace, trace);
}

// The two files are settled separately, so one can come from the command line and the other from
// the environment.
void tst_EngineOptions::filesFromEnvironment_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("files"); // model|scenario

    QTest::newRow("the library's command line takes both") << QStringList{"-g", "-p", "1"} << "env.model|env.scenario";
    QTest::newRow("the command line wins")
        << QStringList{"--model", "m.txt", "--scenario", "s.txt"} << "m.txt|s.txt";
    QTest::newRow("one from each") << QStringList{"--scenario", "s.txt"} << "env.model|s.txt";
}

void tst_EngineOptions::filesFromEnvironment()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, files);
    EngineOptions options;
    QString error;
    QVERIFY(EngineOptions::parse(arguments, &options, &error));
    // A default-constructed environment is empty, so the test sees the two variables inserted here
    // and nothing from the machine.
    QProcessEnvironment environment;
    environment.insert("ZEL_ENGINE_MODEL", "env.model");
    environment.insert("ZEL_ENGINE_SCENARIO", "env.scenario");
    options.takeFilesFromEnvironment(environment);
    QCOMPARE(options.modelFile + '|' + options.scenarioFile, files);

    // Without the variables the names stay empty.
    EngineOptions untouched;
    untouched.takeFilesFromEnvironment(QProcessEnvironment());
    QVERIFY(untouched.modelFile.isEmpty() && untouched.scenarioFile.isEmpty());
}

// Started by the library on its fixed port, the engine keeps quiet: its
// output would land on the terminal of whoever started the application.
void tst_EngineOptions::announcesPort_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("announces");

    // Quiet needs both "-g" and a port other than 0.
    QTest::newRow("the library's command line") << QStringList{"-g", "-p", "25600", "-v"} << false;
    // With port 0 the system picks the number, and whoever started the engine can learn it only if
    // the engine says so, even when that is the library.
    QTest::newRow("the library's command line, free port") << QStringList{"-g", "-p", "0", "-v"} << true;
    QTest::newRow("by hand, fixed port") << QStringList{"--port", "25600"} << true;
    QTest::newRow("by hand, free port") << QStringList{"--port", "0"} << true;
    QTest::newRow("nothing given") << QStringList() << true;
}

void tst_EngineOptions::announcesPort()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, announces);
    EngineOptions options;
    QString error;
    QVERIFY2(EngineOptions::parse(arguments, &options, &error), qPrintable(error));
    QCOMPARE(options.announcesPort(), announces);
}

// --generate N, or ZEL_ENGINE_GENERATE when the library started the engine.
void tst_EngineOptions::generatedModelSize_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment"); // ZEL_ENGINE_GENERATE, unset when empty
    QTest::addColumn<int>("objects");
    QTest::addColumn<QString>("error");

    QTest::newRow("none") << QStringList() << "" << 0 << "";
    QTest::newRow("by hand") << QStringList{"--generate", "100000"} << "" << 100000 << "";
    QTest::newRow("from the environment") << QStringList{"-g", "-p", "1"} << "500" << 500 << "";
    QTest::newRow("the command line wins") << QStringList{"--generate=7"} << "500" << 7 << "";
    // 0 is what the options hold when nothing was asked for, as in the first row. Asking for 0
    // outright is refused.
    QTest::newRow("zero") << QStringList{"--generate", "0"} << ""
                          << 0 << "option \"--generate\" needs a number of objects above 0, not \"0\"";
    QTest::newRow("text") << QStringList{"--generate", "many"} << ""
                          << 0 << "option \"--generate\" needs a number of objects above 0, not \"many\"";
    // The variable follows the same rule as the option, but the message names the variable, so the
    // reader knows where the bad number came from.
    QTest::newRow("negative in the environment")
        << QStringList() << "-5" << 0 << "ZEL_ENGINE_GENERATE needs a number of objects above 0, not \"-5\"";
}

void tst_EngineOptions::generatedModelSize()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(int, objects);
    QFETCH(QString, error);
    EngineOptions options;
    QString seen;
    QProcessEnvironment variables;
    if (!environment.isEmpty())
        variables.insert("ZEL_ENGINE_GENERATE", environment);
    // The environment is read only if the arguments were good, so after a parse error the message
    // is still the one from parse().
    const bool ok = EngineOptions::parse(arguments, &options, &seen) && options.takeFilesFromEnvironment(variables, &seen);
    QCOMPARE(seen, error);
    QCOMPARE(ok, error.isEmpty());
    // After an error the number of objects is not looked at.
    if (ok)
        QCOMPARE(options.generatedObjects, objects);
}

// Started by the library, the engine gives up on a connection that does not
// come, so that an application gone while it started leaves no engine behind.
void tst_EngineOptions::acceptLimit_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("seconds"); // 0: for ever
    QTest::addColumn<QString>("error");

    // "-g" by itself brings a limit of 60 seconds; without it the engine waits for ever.
    QTest::newRow("the library's command line") << QStringList{"-g", "-p", "25600"} << 60 << "";
    QTest::newRow("by hand") << QStringList{"--port", "0"} << 0 << "";
    QTest::newRow("by hand, with a limit") << QStringList{"--accept-limit", "5"} << 5 << "";
    // An explicit limit wins over the one "-g" brings, and unlike --generate this option accepts
    // 0.
    QTest::newRow("the library's, for ever") << QStringList{"-g", "--accept-limit=0"} << 0 << "";
    QTest::newRow("negative") << QStringList{"--accept-limit", "-1"} << 0
                              << "option \"--accept-limit\" needs a number of seconds, not \"-1\"";
    // The whole text has to be a number, so "1m" is not read as 1.
    QTest::newRow("text") << QStringList{"-g", "--accept-limit", "1m"} << 0
                          << "option \"--accept-limit\" needs a number of seconds, not \"1m\"";
}

void tst_EngineOptions::acceptLimit()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, seconds);
    QFETCH(QString, error);
    EngineOptions options;
    QString seen;
    QCOMPARE(EngineOptions::parse(arguments, &options, &seen), error.isEmpty());
    QCOMPARE(seen, error);
    // The seconds column is a filler in the rows that expect an error.
    if (error.isEmpty())
        QCOMPARE(options.acceptLimitSeconds, seconds);
}

ZEL_TEST_GUILESS_MAIN(tst_EngineOptions)
#include "tst_EngineOptions.moc"
