/*
 * Starts the engine as a separate process, talks to it as its client and compares the frames that
 * come back. A command is usually answered by two frames: TROK with the answer, then a status,
 * which is ENOK when done, ENER with a message on failure, or ENBY while work goes on. After ENBY
 * the client sends GPRG again and again, and gets one step of the work per request until ENOK or
 * ENER ends it. Scenario files written by the tests script those steps. Exit codes tell the
 * endings apart: 0 normal, 2 bad start, 3 crash, 4 no connection.
 */
#include "TestMain.h"

// The engine executable against a scripted client on the raw framing.
#include "EngineProcess.h"

#include <zel/Socket.h>
#include <zel/ZELProtocol.h>

#include <QtTest>

#include <memory>

namespace {

using Frame = QPair<QString, QString>;

// The library's side of the wire, written frame by frame.
class Client
{
public:
    explicit Client(unsigned short port)
        : m_protocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", port, 10))
    {
    }
    // The payload goes out as UTF-8, and receive() decodes it the same way, so umlauts survive the
    // round trip.
    void send(const char* code, const QString& payload = QString())
    {
        m_protocol->send(code, payload.toStdString());
    }
    Frame receive()
    {
        // The wait is bounded at ten seconds, so an engine that stays silent fails a comparison
        // with a "timeout" frame and does not hang the test. A closed connection looks different:
        // it gives two empty strings, which crash() relies on.
        if (!m_protocol->socket().hasData(10000))
            return {"timeout", QString()};
        const auto [code, payload] = m_protocol->receive();
        // Going through c_str() ends the payload at its first NUL byte.
        return {QString::fromStdString(code), QString::fromUtf8(payload.c_str())};
    }
    // Sends one command and collects its replies. The default of 2 fits the usual TROK and status;
    // 0 just sends, for an answer that is expected later, and 1 is for answers of a single frame.
    QList<Frame> request(const char* code, const QString& payload = QString(), int replies = 2)
    {
        send(code, payload);
        QList<Frame> frames;
        for (int i = 0; i < replies; ++i)
            frames << receive();
        return frames;
    }
    bool nothingWithin(int ms) { return !m_protocol->socket().hasData(ms); }
    void close() { m_protocol->socket().close(); }

private:
    std::unique_ptr<zel::ZELProtocol> m_protocol;
};

// The usual answer to a command. pair("42", "ENOK") stands for the frames ("TROK", "42") and
// ("ENOK", ""); the third argument is the payload of the status frame, such as an error or a
// progress text.
QList<Frame> pair(const QString& trok, const QString& status, const QString& payload = QString())
{
    return {{"TROK", trok}, {status, payload}};
}

// Returns the full name for use as an argument, or an empty string if the file cannot be opened.
// The file is closed on return, so the engine started afterwards finds the whole text.
QString writeFile(QTemporaryDir& dir, const QString& name, const QString& text)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    return file.fileName();
}

} // namespace

class tst_EngineProcess : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row.
    void init();
    void libraryCommandLine();
    void badCommandLine_data();
    void badCommandLine();
    void commandsAndChanges();
    void modelFileAndQueries();
    void stateFileFollowsEveryCommand();
    void progressAndCompletion();
    void errorStep();
    void interrupt();
    void lockHandOver();
    void engineExit();
    void crash_data();
    void crash();
    void endsWhenThePeerGoes_data();
    void endsWhenThePeerGoes();
    void givesUpWaitingForItsConnection();

private:
    // Valid once init() has run, since that is where the folder is made.
    QTemporaryDir& dir() { return *m_dirOwner; }
    // Held by pointer so that init() can swap in a new folder; the swap also deletes the previous
    // one with its files.
    std::unique_ptr<QTemporaryDir> m_dirOwner;
};

void tst_EngineProcess::init()
{
    m_dirOwner = std::make_unique<QTemporaryDir>(); // a fresh one for each test
    QVERIFY(m_dirOwner->isValid());
}

void tst_EngineProcess::libraryCommandLine()
{
    EngineProcess engine;
    // Port 0 lets the system choose a free port, so the test does not depend on a fixed one;
    // engine.port() gives the number the client needs.
    QVERIFY2(engine.start({"-g", "-p", "0", "-v", "-vp", "0", "-externalport", "4711"}), qPrintable(engine.errorText()));
    Client client(engine.port());
    QCOMPARE(client.request("QURY", "evaluate expression,6*7"), pair("42", "ENOK"));
    // XNOW is sent without reading a reply; the engine's exit is the answer.
    client.send("XNOW");
    QVERIFY(engine.waitForExit());
    QCOMPARE(engine.exitCode(), 0);
}

// These mistakes end the engine before it can serve anyone, so start() itself reports failure and
// the message is in errorText().
void tst_EngineProcess::badCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--fast"} << "Unknown option 'fast'.";
    QTest::newRow("not loopback") << QStringList{"--host", "0.0.0.0"} << "\"0.0.0.0\" is not a loopback address";
    QTest::newRow("missing scenario") << QStringList{"--scenario", "/nonexistent/s.txt"} << "cannot read /nonexistent/s.txt";
}

void tst_EngineProcess::badCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    EngineProcess engine;
    QVERIFY(!engine.start(arguments));
    QVERIFY2(engine.errorText().contains(message), qPrintable(engine.errorText()));
    QCOMPARE(engine.exitCode(), 2);
}

void tst_EngineProcess::commandsAndChanges()
{
    const QString record = dir().filePath("record.log");
    EngineProcess engine;
    QVERIFY(engine.start({"--record", record}));
    Client client(engine.port());
    // The umlauts check that text passes through the engine as UTF-8 in both directions.
    QCOMPARE(client.request("SKSL", "A:a\n  x = 1\n  B:\n    y = Größe\n  END\nEND\n>print\n"), pair("", "ENOK"));
    // CHNG carries the number of the last set the client knows. With 0 the answer is the whole
    // state after [RESET]; its first line is the current number, 1.
    QCOMPARE(client.request("CHNG", "0"), pair("1\n[RESET]\n[STATE]\nA:a\nx=SX;1\nB:\ny=SX;Größe\nEND\nEND", "ENOK"));
    QCOMPARE(client.request("SKSL", "A:a\n  x = 2\nEND\n> delete /A:a/B/y\n"), pair("", "ENOK"));
    // From set 1 the answer holds just the differences. Deleting y left B empty, so B was pruned
    // and both are listed, and A:a appears in [STATE] because x changed.
    QCOMPARE(client.request("CHNG", "1"), pair("2\n[DEL OBJS]\n/A:a/B\n[DEL PARAMS]\n/A:a/B/y\n[STATE]\nA:a\nx=SX;2\nEND", "ENOK"));
    // The client is up to date, so the answer is the bare number.
    QCOMPARE(client.request("CHNG", "2"), pair("2", "ENOK"));
    QCOMPARE(client.request("SKSL", "oops\n"), pair("", "ENER", "line 1: cannot read \"oops\""));
    // Commands that once killed the engine: it answers them and goes on.
    QCOMPARE(client.request("SKSL", "C:c\n> delete /C:c\nx = 1\nEND\n"),
             pair("", "ENER", "line 3: the open object \"/C:c\" has been deleted"));
    // Nesting is cut off at 200 levels, far below the 50000 parentheses sent here, and the query
    // ends as an ordinary error.
    QCOMPARE(client.request("QURY", "evaluate expression," + QString(50000, '(') + "1" + QString(50000, ')')),
             pair("", "ENER", "Cannot evaluate expression: nested deeper than 200 levels"));
    QCOMPARE(client.request("PRJS"), pair("", "ENOK"));
    client.send("TERM");
    QVERIFY(engine.waitForExit());
    QCOMPARE(engine.exitCode(), 0);
    // The rejected blocks reached the client; the terminal that started the engine stays quiet.
    QCOMPARE(engine.standardError(), QByteArray());
    // The record is read after the engine has ended, so it is complete. It holds the print action
    // and the PRJS command; the object blocks, the deletes, the queries and the CHNG requests
    // leave no line.
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QString("ACTION >print\nHOST PRJS\n"));
}

void tst_EngineProcess::modelFileAndQueries()
{
    // The model file has sections: the categories, the catalogue of a type in the notation
    // "Units=NX;m", and commands that run at the start. The object they create is there as change
    // set 1 before the client sends anything.
    const QString model = writeFile(dir(), "m.model",
                                    "[CATEGORIES]\nvariable;VARIABLE\n[TYPE VARIABLE]\nUnits=NX;m\nId=SI;1\n"
                                    "[KSL]\nVARIABLE:Speed\nEND\n");
    // In a scenario the lines between "query" and "end" are the answer to that query, and those
    // after "refq" the answer to REFQ.
    const QString scenario = writeFile(dir(), "s.scenario", "query fluid list\nWater,Air\nend\nrefq\nstale\nend\n");
    EngineProcess engine;
    QVERIFY2(engine.start({"--model", model, "--scenario", scenario}), qPrintable(engine.errorText()));
    Client client(engine.port());
    QCOMPARE(client.request("QURY", "object types for all categories"), pair("variable;VARIABLE", "ENOK"));
    // Units was never set but is part of the state, marked N, because it comes from the catalogue.
    QCOMPARE(client.request("CHNG", "0"), pair("1\n[RESET]\n[STATE]\nVARIABLE:Speed\nId=SI;1\nUnits=NX;m\nEND", "ENOK"));
    // Units is external, so Id is the only internal parameter.
    QCOMPARE(client.request("QURY", "object internal parameters,Speed,Base"), pair("Id = 1", "ENOK"));
    QCOMPARE(client.request("QURY", "fluid list"), pair("Water,Air", "ENOK"));
    QCOMPARE(client.request("QURY", "evaluate expression,1/0"),
             pair("", "ENER", "Cannot evaluate expression: the value is not finite"));
    // No rule covers this query, and the engine answers it with empty text, not with an error.
    QCOMPARE(client.request("QURY", "particle list"), pair("", "ENOK"));
    QCOMPARE(client.request("REFQ"), pair("stale", "ENOK"));
}

// The state file holds what "CHNG 0" answers: from the start, and after each
// command by the time its answer arrives, a slow one's at its completion.
void tst_EngineProcess::stateFileFollowsEveryCommand()
{
    const QString model = writeFile(dir(), "m.model", "[KSL]\nA:a\n  x = 1\nEND\n");
    const QString scenario = writeFile(dir(), "s.scenario", "on ksl >solve\n  progress 0.5,Solving|\nend\n");
    const QString state = dir().filePath("state");
    // A file that cannot be opened gives a text of its own, so the comparison shows the reason.
    const auto stateText = [&state] {
        QFile file(state);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(unreadable)");
    };
    EngineProcess engine;
    QVERIFY2(engine.start({"--model", model, "--scenario", scenario, "--state", state}), qPrintable(engine.errorText()));
    // Checked before the client exists, so the engine has written the file without being asked.
    QCOMPARE(stateText(), QStringLiteral("1\n[RESET]\n[STATE]\nA:a\nx=SX;1\nEND"));
    Client client(engine.port());
    QCOMPARE(client.request("SKSL", "A:a\n  x = 2\nEND\nB:b\nEND\n"), pair("", "ENOK"));
    QCOMPARE(stateText(), QStringLiteral("2\n[RESET]\n[STATE]\nA:a\nx=SX;2\nEND\nB:b\nEND"));
    // The delete and the slow action share a block. Its change set, number 3, is looked for only
    // after the GPRG that returns ENOK.
    QCOMPARE(client.request("SKSL", "> delete /B:b\n>solve\n"), pair("", "ENBY"));
    QCOMPARE(client.request("GPRG"), pair("", "ENBY", "Progress = 0.5,Solving|"));
    QCOMPARE(client.request("GPRG"), pair("", "ENOK"));
    QCOMPARE(stateText(), QStringLiteral("3\n[RESET]\n[STATE]\nA:a\nx=SX;2\nEND"));
    QCOMPARE(client.request("CHNG", "0"), pair(stateText(), "ENOK"));
}

void tst_EngineProcess::progressAndCompletion()
{
    const QString scenario = writeFile(dir(), "s.scenario",
                                       "on ksl >solve\n  wait 50\n  progress 0.5,Solving|spin, Prediction = 1,0.5,2\n"
                                       "  progress 1,Done|\nend\n");
    EngineProcess engine;
    QVERIFY(engine.start({"--scenario", scenario}));
    Client client(engine.port());
    // ">solve" matches the rule, so the block is answered with ENBY and the steps wait for GPRG.
    QCOMPARE(client.request("SKSL", "A:a\nEND\n>solve\n"), pair("", "ENBY"));
    QCOMPARE(client.request("SKSL", "B:b\nEND\n"), pair("", "ENBY")); // while busy: runs silently
    QCOMPARE(client.request("QURY", "evaluate expression,1+1"), pair("2", "ENOK")); // queries at once
    // The first step comes after the rule's 50 ms wait, so this answer arrives a little later. The
    // next GPRG gets the second step, and the one after that finds the work done.
    QCOMPARE(client.request("GPRG"), pair("", "ENBY", "Progress = 0.5,Solving|spin, Prediction = 1,0.5,2"));
    QCOMPARE(client.request("GPRG"), pair("", "ENBY", "Progress = 1,Done|"));
    QCOMPARE(client.request("GPRG"), pair("", "ENOK"));
    // A:a came with the slow block and B:b while it ran, yet both end up in one change set, number
    // 1.
    QCOMPARE(client.request("CHNG", "0"), pair("1\n[RESET]\n[STATE]\nA:a\nEND\nB:b\nEND", "ENOK"));
    QCOMPARE(client.request("SKSL", "C:c\nEND\n"), pair("", "ENOK")); // no rule: fast
}

void tst_EngineProcess::errorStep()
{
    const QString scenario = writeFile(dir(), "s.scenario", "once ksl >mesh\n  error Mesh failed\nend\n");
    EngineProcess engine;
    QVERIFY(engine.start({"--scenario", scenario}));
    Client client(engine.port());
    // The failure is a step like any other: the command itself is answered with ENBY, and the
    // error comes with the GPRG that follows.
    QCOMPARE(client.request("SKSL", ">mesh\n"), pair("", "ENBY"));
    QCOMPARE(client.request("GPRG"), pair("", "ENER", "Mesh failed"));
    QCOMPARE(client.request("SKSL", ">mesh\n"), pair("", "ENOK")); // once only
}

void tst_EngineProcess::interrupt()
{
    const QString record = dir().filePath("record.log");
    // The wait of 60 seconds is longer than the ten seconds receive() allows, so the test passes
    // only if the interrupt cuts it short.
    const QString scenario = writeFile(dir(), "s.scenario", "on ksl >long\n  wait 60000\n  progress 0.9,never|\nend\n");
    EngineProcess engine;
    QVERIFY(engine.start({"--scenario", scenario, "--record", record}));
    Client client(engine.port());
    QCOMPARE(client.request("SKSL", ">long\n"), pair("", "ENBY"));
    // The engine holds back the answer to GPRG until a step is due, so no reply is read here.
    QCOMPARE(client.request("GPRG", QString(), 0), QList<Frame>());
    QVERIFY(client.nothingWithin(100));
    client.send("INTR", "OperationStop");
    // GPRG and INTR together get a single pair of frames, and its ENOK ends the command without
    // the progress step.
    QCOMPARE(client.receive(), Frame("TROK", ""));
    QCOMPARE(client.receive(), Frame("ENOK", ""));
    // The engine ends when its peer goes, and the record is read after that.
    client.close();
    QVERIFY(engine.waitForExit());
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QString("ACTION >long\nINTR OperationStop\n"));
}

void tst_EngineProcess::lockHandOver()
{
    // The steps start once REDY has been answered, so RQLK arrives without a request. The client
    // grants the lock with LKGR and then fetches the host commands through GPRG, where they arrive
    // as the payload of TROK.
    const QString scenario = writeFile(dir(), "s.scenario",
                                       "once after REDY\n  lock\n  host WTTL,My project\n  host ABCD,x\n  unlock\nend\n");
    EngineProcess engine;
    QVERIFY(engine.start({"--scenario", scenario}));
    Client client(engine.port());
    QCOMPARE(client.request("REDY", "GUI PID = 1"), pair("", "ENOK"));
    QCOMPARE(client.receive(), Frame("RQLK", ""));
    QCOMPARE(client.request("LKGR"), pair("", "ENBY"));
    QCOMPARE(client.request("GPRG"), pair("GUI QX CMD,WTTL,My project", "ENBY"));
    QCOMPARE(client.request("DONE"), pair("", "ENBY")); // the host holds the lock
    QCOMPARE(client.request("SKSL", "L:l\nEND\n"), pair("", "ENBY"));
    // WTTL has to be acknowledged before the next step goes out, so this GPRG stays unanswered for
    // now.
    QCOMPARE(client.request("GPRG", QString(), 0), QList<Frame>());
    QVERIFY(client.nothingWithin(100)); // waits for the acknowledgement first
    // GUOK gets one TROK of its own; the two frames after it are the delayed answer to the GPRG
    // sent above.
    QCOMPARE(client.request("GUOK", QString(), 1), QList<Frame>{Frame("TROK", "")});
    QCOMPARE(client.receive(), Frame("TROK", "GUI QX CMD,ABCD,x"));
    QCOMPARE(client.receive(), Frame("ENBY", ""));
    // The unlock step arrives as RLLK, and its ENOK says that the steps are finished.
    QCOMPARE(client.request("GPRG"), pair("RLLK", "ENOK")); // no GUOK for an unknown code
    // The block sent while the lock was held has been applied.
    QCOMPARE(client.request("CHNG", "0"), pair("1\n[RESET]\n[STATE]\nL:l\nEND", "ENOK"));
    QCOMPARE(client.request("REDY", "GUI PID = 1"), pair("", "ENOK"));
    QVERIFY(client.nothingWithin(200)); // once only
}

void tst_EngineProcess::engineExit()
{
    const QString scenario = writeFile(dir(), "s.scenario", "on ksl >finish\n  exit bye\nend\n");
    EngineProcess engine;
    QVERIFY(engine.start({"--scenario", scenario}));
    Client client(engine.port());
    QCOMPARE(client.request("SKSL", ">finish\n"), pair("", "ENBY"));
    // The exit step answers GPRG with one frame, RDYX with the scenario's text, in place of the
    // usual pair. The engine then ends on XNOW with code 0.
    QCOMPARE(client.request("GPRG", QString(), 1), QList<Frame>{Frame("RDYX", "bye")});
    client.send("XNOW");
    QVERIFY(engine.waitForExit());
    QCOMPARE(engine.exitCode(), 0);
}

void tst_EngineProcess::crash_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<Frame>>("frames");
    // Two steps give two frames. In the rows with one step the second frame is empty, which is
    // what receive() returns for a closed connection.
    QTest::newRow("crash with a state file") << "crash signal 11\n statefile /tmp/state.txt"
                                             << QList<Frame>{{"ENXX", "signal 11"}, {"ENXD", "/tmp/state.txt"}};
    QTest::newRow("crash alone") << "crash signal 6" << QList<Frame>{{"ENXX", "signal 6"}, {"", ""}};
    QTest::newRow("unreported termination") << "statefile /tmp/s" << QList<Frame>{{"ENXD", "/tmp/s"}, {"", ""}};
}

void tst_EngineProcess::crash()
{
    QFETCH(QString, steps);
    QFETCH(QList<Frame>, frames);
    // The progress step comes first, so the engine is seen at work before the next GPRG meets the
    // crash.
    const QString scenario = writeFile(dir(), "s.scenario", "on ksl >run\n  progress 0.1,Go|\n " + steps + "\nend\n");
    EngineProcess engine;
    QVERIFY(engine.start({"--scenario", scenario}));
    Client client(engine.port());
    QCOMPARE(client.request("SKSL", ">run\n"), pair("", "ENBY"));
    QCOMPARE(client.request("GPRG"), pair("", "ENBY", "Progress = 0.1,Go|"));
    // The two frames are fetched by separate GPRG requests, because the engine reports one step
    // per request.
    QCOMPARE(client.request("GPRG", QString(), 1), frames.mid(0, 1));
    QCOMPARE(client.request("GPRG", QString(), 1), frames.mid(1, 1)); // ("", "") once closed
    QVERIFY(engine.waitForExit());
    // The code is 3 in the three rows, also where the scenario has no crash step and gives a state
    // file alone.
    QCOMPARE(engine.exitCode(), 3);
}

void tst_EngineProcess::endsWhenThePeerGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("peer closes") << "close";
    QTest::newRow("TERM") << "TERM";
    QTest::newRow("XNOW") << "XNOW";
}

void tst_EngineProcess::endsWhenThePeerGoes()
{
    QFETCH(QString, how);
    EngineProcess engine;
    QVERIFY(engine.start());
    Client client(engine.port());
    if (how == "close")
        client.close();
    else
        client.send(how.toLatin1().constData());
    QVERIFY(engine.waitForExit());
    QCOMPARE(engine.exitCode(), 0);
}

// An engine whose connection never comes ends after its limit; one that
// comes in time is served.
void tst_EngineProcess::givesUpWaitingForItsConnection()
{
    // Two engines with the same limit: one is left alone, the other gets a client right away,
    // inside its one second.
    EngineProcess waiting;
    QVERIFY2(waiting.start({"--accept-limit", "1"}), qPrintable(waiting.errorText()));
    EngineProcess served;
    QVERIFY2(served.start({"--accept-limit", "1"}), qPrintable(served.errorText()));
    Client client(served.port());
    // The idle engine's end is awaited first, so the served one has been connected for about the
    // length of its own limit before it is asked. Its answer shows that the limit covers the wait
    // for a connection and not the session.
    QVERIFY(waiting.waitForExit(10000));
    QCOMPARE(waiting.exitCode(), 4);
    QVERIFY(waiting.standardError().contains("engine: no connection within 1 s; giving up"));
    QCOMPARE(client.request("QURY", "evaluate expression,6*7"), pair("42", "ENOK"));
    client.send("XNOW");
    QVERIFY(served.waitForExit());
    QCOMPARE(served.exitCode(), 0);
}

ZEL_TEST_GUILESS_MAIN(tst_EngineProcess)
#include "tst_EngineProcess.moc"
