/*
 * Checks the parser that turns scenario text into rules and prepared answers, first one step line
 * at a time, then whole texts made of blocks. The table slots supply input and expected results,
 * and the slots they feed call ScenarioParser::parseStep or ScenarioParser::parse once for each
 * row. Refused input has to produce an error message, and for a whole text that message names the
 * line, counted from 1. The slots share no state, so a new case is normally just a new row.
 */
#include "TestMain.h"

#include "Scenario.h"

#include <QtTest>

using namespace zel::engine;
using Kind = ScenarioStep::Kind;

class tst_Scenario : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there.
    void parseStep_data();
    void parseStep();
    void parseFile();
    void errors_data();
    void errors();
};

void tst_Scenario::parseStep_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    // A wait keeps its number twice, as the text "250" and as 250 in ms. The other accepted rows
    // expect ms to be 0.
    QTest::newRow("wait") << "wait 250" << true << int(Kind::Wait) << "250" << 250;
    // The blank in "/tmp/go on" belongs to the argument: only the first blank of the line
    // separates.
    QTest::newRow("waitfor") << "waitfor /tmp/go on" << true << int(Kind::WaitFor) << "/tmp/go on" << 0;
    QTest::newRow("progress keeps its text") << "progress 0.5,Meshing|mesh, Prediction = 1,0.5,20" << true
                                             << int(Kind::Progress) << "0.5,Meshing|mesh, Prediction = 1,0.5,20" << 0;
    QTest::newRow("host") << "host FILE,a.res,res" << true << int(Kind::Host) << "FILE,a.res,res" << 0;
    QTest::newRow("host code alone") << "host QUIT" << true << int(Kind::Host) << "QUIT" << 0;
    // In the line itself a backslash with n becomes a line feed and a doubled backslash becomes a
    // single one. A pair without a meaning, here backslash and x, stays as it is.
    QTest::newRow("host line feeds and backslashes") << "host SPRF,A=1\\nB=c:\\\\d\\x" << true << int(Kind::Host)
                                                     << "SPRF,A=1\nB=c:\\d\\x" << 0;
    QTest::newRow("error") << "error Solver diverged" << true << int(Kind::Error) << "Solver diverged" << 0;
    QTest::newRow("lock") << "lock" << true << int(Kind::Lock) << "" << 0;
    QTest::newRow("unlock") << "unlock" << true << int(Kind::Unlock) << "" << 0;
    QTest::newRow("exit without text") << "exit" << true << int(Kind::Exit) << "" << 0;
    QTest::newRow("crash") << "crash signal 11" << true << int(Kind::Crash) << "signal 11" << 0;
    QTest::newRow("state file") << "statefile /tmp/state.txt" << true << int(Kind::StateFile) << "/tmp/state.txt" << 0;
    QTest::newRow("send") << "send TROK GUI QX CMD,WTTL,a\\nb" << true << int(Kind::Send) << "TROK GUI QX CMD,WTTL,a\nb"
                          << 0;
    QTest::newRow("send a code alone") << "send ENBY" << true << int(Kind::Send) << "ENBY" << 0;
    // The zero byte would end a plain C string, so the expected text is given its length of 3:
    // U+004B, U+0000 and U+00FF.
    QTest::newRow("bytes") << "bytes 4b00ff" << true << int(Kind::Bytes) << QString::fromLatin1("K\0\xff", 3) << 0;
    // From here on the lines are refused. Their kind, text and ms only fill the columns, since
    // parseStep() returns before it fetches them.
    QTest::newRow("send without a code of four") << "send TRO x" << false << 0 << "" << 0;
    QTest::newRow("bytes not in pairs") << "bytes 4b0" << false << 0 << "" << 0;
    QTest::newRow("bytes not hex") << "bytes zz" << false << 0 << "" << 0;
    QTest::newRow("wait without number") << "wait soon" << false << 0 << "" << 0;
    QTest::newRow("negative wait") << "wait -5" << false << 0 << "" << 0;
    QTest::newRow("waitfor without file") << "waitfor" << false << 0 << "" << 0;
    QTest::newRow("progress without text") << "progress" << false << 0 << "" << 0;
    // FILES is one letter too long for a code and has no comma, while QUIT alone is accepted
    // above.
    QTest::newRow("host without fields") << "host FILES" << false << 0 << "" << 0;
    QTest::newRow("unknown word") << "sleep 5" << false << 0 << "" << 0;
    // The first word has to match as a whole; beginning with "wait" is not enough.
    QTest::newRow("keyword prefix only") << "waiting 5" << false << 0 << "" << 0;
}

void tst_Scenario::parseStep()
{
    QFETCH(QString, line);
    QFETCH(bool, ok);
    // No accepted row expects this starting value, so a parser that returned true without filling
    // the step would fail.
    ScenarioStep step{Kind::Wait, QString(), 0};
    QString error;
    QCOMPARE(ScenarioParser::parseStep(line, &step, &error), ok);
    // A message is set exactly when the line is refused. Its wording is left to errors().
    QCOMPARE(error.isEmpty(), ok);
    if (!ok)
        return;
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, ms);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(step, (ScenarioStep{Kind(kind), text, ms}));
}

void tst_Scenario::parseFile()
{
    const QString text = "# a scenario\n"
                         "on ksl >solve\n  wait 100\n  progress 0.5,Solving|s\n  error Diverged\nend\n"
                         "once after REDY\n  lock\n  host WTTL,Project\n  unlock\nend\n"
                         "on ksl\nend\n"
                         "query results file type, *\nres\nend\n"
                         "query transient info\nCase: One\n  t = 1\nEND\nend\n"
                         "refq\nend\n";
    const ScenarioParser::Result r = ScenarioParser::parse(text);
    QCOMPARE(r.errors, QStringList());
    const Scenario& s = r.scenario;
    // A failed QCOMPARE leaves the function, so the indexing below is reached only with three
    // rules.
    QCOMPARE(s.rules.size(), std::size_t(3));
    QCOMPARE(int(s.rules[0].trigger), int(ScenarioRule::Trigger::Ksl));
    QCOMPARE(s.rules[0].match, QString(">solve"));
    QVERIFY(!s.rules[0].once);
    QVERIFY(s.rules[0].steps == (std::vector<ScenarioStep>{
                {Kind::Wait, "100", 100}, {Kind::Progress, "0.5,Solving|s", 0}, {Kind::Error, "Diverged", 0}}));
    QCOMPARE(int(s.rules[1].trigger), int(ScenarioRule::Trigger::After));
    QCOMPARE(s.rules[1].match, QString("REDY"));
    QVERIFY(s.rules[1].once);
    QCOMPARE(s.rules[1].steps.size(), std::size_t(3));
    QCOMPARE(s.rules[2].match, QString()); // every command
    QVERIFY(s.rules[2].steps.empty());

    QCOMPARE(s.answers.size(), std::size_t(3));
    // The "*" ending the phrase stands for any rest: ", a.res" fits, but "results file types"
    // already differs where the comma should be.
    QVERIFY(s.findAnswer("QURY", "results file type, a.res"));
    QCOMPARE(s.findAnswer("QURY", "results file type, a.res")->answer, QString("res"));
    QVERIFY(!s.findAnswer("QURY", "results file types"));
    // Answer lines keep their indentation, and the upper-case END is part of the answer. Only the
    // lower-case "end" closes the block.
    QCOMPARE(s.findAnswer("QURY", "transient info")->answer, QString("Case: One\n  t = 1\nEND"));
    QVERIFY(!s.findAnswer("QURY", "transient info,a.res")); // exact phrase only
    // An answer that is empty still counts as found, which differs from having no answer at all.
    QVERIFY(s.findAnswer("REFQ", ""));
    QCOMPARE(s.findAnswer("REFQ", "")->answer, QString());
}

void tst_Scenario::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("block without end") << "on ksl x\n  wait 1" << QStringList{"line 1: block without \"end\""};
    QTest::newRow("bad step names its line") << "on ksl x\n  wait 1\n  jump\nend"
                                             << QStringList{"line 3: unknown step \"jump\""};
    // The refused first line opens no block, so its "end" is read as another block start and gives
    // a second message.
    QTest::newRow("after without a code") << "on after\nend"
                                          << QStringList{"line 1: expected \"on\", \"once\", \"query\" or \"refq\"",
                                                         "line 2: expected \"on\", \"once\", \"query\" or \"refq\""};
    // Here the block is still read up to its "end", so "x" and "end" add no messages of their own.
    QTest::newRow("query without phrase") << "query\nx\nend" << QStringList{"line 1: \"query\" needs a phrase"};
}

void tst_Scenario::errors()
{
    QFETCH(QString, text);
    QFETCH(QStringList, errors);
    QCOMPARE(ScenarioParser::parse(text).errors, errors);
}

ZEL_TEST_GUILESS_MAIN(tst_Scenario)
#include "tst_Scenario.moc"
