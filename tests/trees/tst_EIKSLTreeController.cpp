/*
 * Checks the commands that EIKSLTreeController sends to copy and delete objects, both as text and
 * by their effect on the engine's object tree. initTestCase() starts one engine and one API
 * connected to it, which the following slots share, while each row or slot makes its own
 * controller. sentTexts() notes how many requests there were, lets the controller act while the
 * error output is captured, and compares the commands that arrived and the reports written.
 * Because the rows share one tree, it then sends the model again.
 */
#include "TestMain.h"

#include "CerrCapture.h"
#include "ChildRun.h"
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/EIKSLTreeController.h>
#include <zel/Error.h>
#include <zel/KSLPath.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// The names D, "D 2" and D2 are close on purpose: they show whether paths are ordered and nested
// by their components or merely as text. The first line is a section heading for the engine's
// start and not part of the tree.
const char* const s_model = "[KSL]\n"
                            "FLOW:F\n"
                            "  DOMAIN:D\n"
                            "    Temperature = 320\n"
                            "    BOUNDARY:in\n"
                            "      Location = left\n"
                            "    END\n"
                            "  END\n"
                            "  DOMAIN:D 2\n"
                            "    Temperature = 300\n"
                            "  END\n"
                            "  DOMAIN:D2\n"
                            "    Temperature = 280\n"
                            "  END\n"
                            "END\n";

// Keeps order and duplicates, which the delete rows depend on.
std::vector<zel::KSLPath> toPaths(const QStringList& texts)
{
    std::vector<zel::KSLPath> paths;
    for (const QString& text : texts)
        paths.emplace_back(text.toStdString());
    return paths;
}

} // namespace

// The commands the controller sends, as the stand-in engine receives them
// over its socket, and the engine's tree following them.
class tst_EIKSLTreeController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sentTexts_data();
    void sentTexts();
    void engineTreeFollows();
    void missingEngineEndsTheProgram();

private:
    QStringList commandsSince(int from);
    bool waitForUpdate(const std::function<void()>& send);

    // Members are destroyed in reverse order, so the API goes before the engine it is connected
    // to.
    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_api;
};

void tst_EIKSLTreeController::initTestCase()
{
    // In the child both pointers stay null, so a slot that runs there must not use them.
    if (ChildRun::isChild())
        return; // the child needs no engine
    m_engine = std::make_unique<TracedEngine>(s_model, QByteArray());
    // On failure this returns before the port is asked for, and shows the engine's own error text.
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
}

// The command texts the engine received after the first `from` requests.
QStringList tst_EIKSLTreeController::commandsSince(int from)
{
    return commandsBeforeSentinel(*m_engine, m_api->engine, from);
}

// Runs the event loop until the engine's update arrives, and returns false after 5 seconds without
// one. Use it around a request whose effect on the tree is checked next.
bool tst_EIKSLTreeController::waitForUpdate(const std::function<void()>& send)
{
    QSignalSpy updated(m_api->engine, &RemoteEngineInterface::updateObjectLists);
    send();
    return updated.wait(5000);
}

void tst_EIKSLTreeController::sentTexts_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("reported");

    // For a copy, paths holds the source and then the target. For a delete it is the whole list.
    QTest::newRow("copy beside the source")
        << "copy" << QStringList{"/FLOW:F/DOMAIN:D", "/FLOW:F/DOMAIN:D3"}
        << QStringList{">copy from=/FLOW:F/DOMAIN:D, to=/FLOW:F/DOMAIN:D3"} << QStringList();
    QTest::newRow("copy under another parent")
        << "copy" << QStringList{"/FLOW:F/DOMAIN:D/BOUNDARY:in", "/FLOW:F/DOMAIN:D2/BOUNDARY:out"}
        << QStringList{">copy from=/FLOW:F/DOMAIN:D/BOUNDARY:in, to=/FLOW:F/DOMAIN:D2/BOUNDARY:out"}
        << QStringList();
    QTest::newRow("delete one") << "delete" << QStringList{"/FLOW:F/DOMAIN:D2"}
                                << QStringList{">delete /FLOW:F/DOMAIN:D2"} << QStringList();
    // The paths are sorted before sending, so the command does not depend on the order in which
    // the caller collected them.
    QTest::newRow("delete in ascending order")
        << "delete" << QStringList{"/FLOW:F/DOMAIN:D2", "/FLOW:F/DOMAIN:D"}
        << QStringList{">delete /FLOW:F/DOMAIN:D, /FLOW:F/DOMAIN:D2"} << QStringList();
    QTest::newRow("a child goes with its parent, given first or last")
        << "delete" << QStringList{"/FLOW:F/DOMAIN:D/BOUNDARY:in", "/FLOW:F/DOMAIN:D", "/FLOW:F/DOMAIN:D2"}
        << QStringList{">delete /FLOW:F/DOMAIN:D, /FLOW:F/DOMAIN:D2"} << QStringList();
    // As plain text "D 2" sorts between "D" and "D/BOUNDARY:in".
    QTest::newRow("descendants found by components, not by text")
        << "delete" << QStringList{"/FLOW:F/DOMAIN:D 2", "/FLOW:F/DOMAIN:D/BOUNDARY:in", "/FLOW:F/DOMAIN:D"}
        << QStringList{">delete /FLOW:F/DOMAIN:D, /FLOW:F/DOMAIN:D 2"} << QStringList();
    // As plain text "/VECTOR VARIABLE" sorts before "/VECTOR:", and "/UNIT SYSTEM" before "/UNIT SYSTEM:A".
    QTest::newRow("types compared whole, then names; a singleton's name is its type")
        << "delete" << QStringList{"/VECTOR VARIABLE:a", "/UNIT SYSTEM", "/VECTOR:v", "/UNIT SYSTEM:A"}
        << QStringList{">delete /UNIT SYSTEM:A, /UNIT SYSTEM, /VECTOR:v, /VECTOR VARIABLE:a"} << QStringList();
    // The ancestor may be more than one level up: BOUNDARY:in lies two levels below F and is still
    // left out.
    QTest::newRow("a grandchild goes with its grandparent")
        << "delete" << QStringList{"/FLOW:F/DOMAIN:D/BOUNDARY:in", "/FLOW:F"}
        << QStringList{">delete /FLOW:F"} << QStringList();
    // Only real descendants are dropped. A path is not its own descendant, so both copies of D2
    // stay, next to each other after sorting.
    QTest::newRow("the same path twice is sent twice")
        << "delete" << QStringList{"/FLOW:F/DOMAIN:D2", "/FLOW:F/DOMAIN:D/BOUNDARY:in", "/FLOW:F/DOMAIN:D2"}
        << QStringList{">delete /FLOW:F/DOMAIN:D/BOUNDARY:in, /FLOW:F/DOMAIN:D2, /FLOW:F/DOMAIN:D2"}
        << QStringList();
    // Both reports must appear, and no command with an empty list may reach the engine.
    QTest::newRow("an empty list is reported and sends nothing")
        << "delete" << QStringList() << QStringList()
        << QStringList{"Expectation failed: ! p_list.empty()", "Expectation failed: ! items.empty()"};
    // A control character would end the command's line inside the name.
    for (const auto& [character, escaped] :
         {std::pair<QString, QString>{"\n", "\\n"}, {"\r\n", "\\r\\n"}, {"\t", "\\t"}, {"\x01", "\\u0001"},
          {QString(QChar(0)), "\\u0000"}, {QChar(0x85), "\\u0085"}, {"\x7f", "\\u007F"},
          {QChar(0x2028), "\\u2028"}}) {
        const QString bad = "/FLOW:F/DOMAIN:D" + character + "END";
        // The report shows the character in escaped form: a line feed appears as a backslash and
        // n, U+0085 as a backslash and u0085.
        const QString shown = "\"/FLOW:F/DOMAIN:D" + escaped + "END\" holds the control character";
        // The row name uses the escaped form too, which keeps raw control characters out of the
        // test's output.
        QTest::newRow(qPrintable("copy to a name holding " + escaped))
            << "copy" << QStringList{"/FLOW:F/DOMAIN:D", bad} << QStringList()
            << QStringList{"reached EIKSLTreeController::copyObject, which sent nothing: The path of the copy " + shown};
        QTest::newRow(qPrintable("copy of a path holding " + escaped))
            << "copy" << QStringList{bad, "/FLOW:F/DOMAIN:D3"} << QStringList()
            << QStringList{"reached EIKSLTreeController::copyObject, which sent nothing: The copied path " + shown};
        // One bad path stops the whole deletion: the harmless D2 before it is not sent either.
        QTest::newRow(qPrintable("delete of a path holding " + escaped))
            << "delete" << QStringList{"/FLOW:F/DOMAIN:D2", bad} << QStringList()
            << QStringList{"reached EIKSLTreeController::deleteObjects, which sent nothing: The deleted path " + shown};
    }
    // Each path is one item of the command's list: a "," in a name the
    // engine brought would name another object, here "/FLOW:F/DOMAIN:D".
    for (const QString& separator : {QStringLiteral(","), QStringLiteral(", ")}) {
        const QString bad = "/FLOW:F/DOMAIN:D" + separator + "D2";
        // The report names "," in both rounds, also when the path holds a comma and a blank.
        const QString shown = "\"" + bad + "\" holds \",\", which separates the items of its list";
        QTest::newRow(qPrintable("delete of a path holding \"" + separator + "\""))
            << "delete" << QStringList{bad} << QStringList()
            << QStringList{"reached EIKSLTreeController::deleteObjects, which sent nothing: The deleted path " + shown};
        // The two parts of a copy command, "from=" and "to=", are separated by a comma as well, so
        // the same rule holds for both of its paths.
        QTest::newRow(qPrintable("copy of a path holding \"" + separator + "\""))
            << "copy" << QStringList{bad, "/FLOW:F/DOMAIN:D3"} << QStringList()
            << QStringList{"reached EIKSLTreeController::copyObject, which sent nothing: The copied path " + shown};
        QTest::newRow(qPrintable("copy to a name holding \"" + separator + "\""))
            << "copy" << QStringList{"/FLOW:F/DOMAIN:D", bad} << QStringList()
            << QStringList{"reached EIKSLTreeController::copyObject, which sent nothing: The path of the copy " + shown};
    }
}

void tst_EIKSLTreeController::sentTexts()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, reported);

    zel::EIKSLTreeController controller(m_api->engine);
    // Requests of earlier rows have to be skipped. The list ends before the sentinel, which is a
    // request too, hence the one added: with 4 requests listed, the row's own commands come after
    // the first 5.
    const int before = requestsBeforeSentinel(*m_engine, m_api->engine, 0).size() + 1;
    // Opened just before the controller acts and read right after it, so that errorText holds what
    // the operation itself reported.
    CerrCapture errors;
    // Nothing is thrown: a path the caller did not refuse is reported as its fault.
    if (operation == QLatin1String("copy"))
        controller.copyObject(zel::KSLPath(paths[0].toStdString()), zel::KSLPath(paths[1].toStdString()));
    else
        controller.deleteObjects(toPaths(paths));
    const QString errorText = QString::fromStdString(errors.text());

    // For a refused path sent is empty, so this also proves that nothing reached the engine.
    QCOMPARE(commandsSince(before), sent);
    for (const QString& report : reported)
        QVERIFY2(errorText.contains(report), qPrintable(errorText));
    // Rows with reports only look for the expected parts, but a row without any demands complete
    // silence.
    if (reported.isEmpty())
        QCOMPARE(errorText, QString());
    // Put back what the row deleted, for the next one.
    QVERIFY(waitForUpdate([&] { m_api->engine->sendKSL(QString::fromLatin1(s_model).section('\n', 1)); }));
}

void tst_EIKSLTreeController::engineTreeFollows()
{
    zel::EIKSLTreeController controller(m_api->engine);
    // The checks read the API's view of the tree, so they have to wait until the update for the
    // copy has come in.
    QVERIFY(waitForUpdate([&] {
        controller.copyObject(zel::KSLPath("/FLOW:F/DOMAIN:D"), zel::KSLPath("/FLOW:F/DOMAIN:copy"));
    }));
    QVERIFY(m_api->engine->doesObjectExist("/FLOW:F/DOMAIN:D"));
    // A copy takes along the children of the source and their parameters, here Location = left.
    QVERIFY(m_api->engine->doesObjectExist("/FLOW:F/DOMAIN:copy/BOUNDARY:in"));
    QCOMPARE(m_api->engine->getObjectParamValueByPath("/FLOW:F/DOMAIN:copy/BOUNDARY:in", "Location"),
             QStringLiteral("left"));

    QVERIFY(waitForUpdate([&] {
        // The child is listed next to its parent copy, as a selection may hold both. The parent's
        // deletion covers it.
        controller.deleteObjects(toPaths({"/FLOW:F/DOMAIN:copy/BOUNDARY:in", "/FLOW:F/DOMAIN:copy", "/FLOW:F/DOMAIN:D2"}));
    }));
    QVERIFY(!m_api->engine->doesObjectExist("/FLOW:F/DOMAIN:copy"));
    QVERIFY(!m_api->engine->doesObjectExist("/FLOW:F/DOMAIN:D2"));
    // The original's child has the same type and name as the deleted one, but another parent, and
    // must survive.
    QVERIFY(m_api->engine->doesObjectExist("/FLOW:F/DOMAIN:D/BOUNDARY:in"));
}

// A controller without an engine interface is a programming error that ends
// the program at its first request.
void tst_EIKSLTreeController::missingEngineEndsTheProgram()
{
    // Runs in a child process, because the failed assertion ends the program. Constructing the
    // controller with a null engine is still accepted; the copy is what fails, and its paths are
    // well formed, so the missing engine is the only cause.
    ZEL_VERIFY_CHILD_DIES(
        {
            zel::EIKSLTreeController controller(nullptr);
            controller.copyObject(zel::KSLPath("/A:a"), zel::KSLPath("/A:b"));
        },
        "ASSERTION FAILED: m_ei (");
}

ZEL_TEST_MAIN(tst_EIKSLTreeController)

#include "tst_EIKSLTreeController.moc"
