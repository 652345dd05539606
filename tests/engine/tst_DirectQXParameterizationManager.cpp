/*
 * Checks the KSL text that DirectQXParameterizationManager writes when object parameters are bound
 * to input fields, rebound or released. The table-driven test starts an engine session on a small
 * model, runs a row's steps on a new manager, and compares the pending KSL and one parameter's
 * display text. Calls that end in an assertion run in a child process, so the test program
 * survives them. The last test also sends the KSL back to the engine and checks what the model
 * holds afterwards.
 */
#include "TestMain.h"

#include "ChildRun.h"
#include "HostTestSupport.h"

#include <zel/DirectQXParameterizationManager.h>

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Mode = QXParameterizationUtils::SelectorMode;
using Steps = std::function<void(DirectQXParameterizationManager&)>;

// "Size" has two paths and "Alone" one, so releasing a parameter can be tried both where others
// remain and where the field is left empty. The value of "Size" is 5 while N itself is 3, so a
// display of 5 shows that the value came from the field.
const QByteArray s_model = "[KSL]\n"
                           "A:a\n  N = 3\nEND\nB:b\n  F = 1.5\nEND\nC:c\n  M = 2\nEND\n"
                           "PARAMETERIZATION:\n"
                           "  INPUT FIELD:Size\n    Method = Parameter\n    QX Parameter Value = 5\n"
                           "    Parameter Path = /A:a/N, /C:c/M\n  END\n"
                           "  INPUT FIELD:Alone\n    Method = Parameter\n    QX Parameter Value = 7\n"
                           "    Parameter Path = /C:c/M\n  END\n"
                           "END\n";

} // namespace

// Lets QTest::addColumn and QFETCH carry the std::function through a QVariant. The macro has to
// stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Steps)

class tst_DirectQXParameterizationManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the data function by name: bindings_data() fills the rows, then bindings()
    // runs once for each.
    void bindings_data();
    void bindings();
    void unmanagedPathsAreFatal_data();
    void unmanagedPathsAreFatal();
    void nullArgumentsAreFatal();
    void quickBindingsToANewNameBothSurvive();
};

void tst_DirectQXParameterizationManager::bindings_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("ksl");
    QTest::addColumn<QString>("displayPath");
    QTest::addColumn<QString>("display"); // of that parameter afterwards

    // The model has no "Count", so a whole block is written, with method, type, value and path.
    // The type follows from the parameter being managed as an integer.
    QTest::newRow("first binding creates the field")
        << Steps([](DirectQXParameterizationManager& m) {
               m.addManagedIntegerParameter("/A:a/Free");
               m.setParameterData("/A:a/Free", QXParameterizationUtils::ParameterMode, "Count");
               m.setParameterValue("/A:a/Free", "3");
           })
        << "PARAMETERIZATION:\n  INPUT FIELD:Count\n    Method = Parameter\n"
           "    QX Parameter Variable Type = IntegerVar\n    QX Parameter Value = 3\n"
           "    Parameter Path = /A:a/Free\n  END\nEND\n"
        << "/A:a/Free" << "Count=3";
    // For a field that exists only the path line is written, but with the full list: the two old
    // paths in their order, then the new one. The value stays 5.
    QTest::newRow("a float joins an existing field")
        << Steps([](DirectQXParameterizationManager& m) {
               m.addManagedIntegerParameter("/A:a/N");
               m.addManagedFloatParameter("/B:b/F");
               m.setParameterData("/B:b/F", QXParameterizationUtils::ParameterMode, "Size");
           })
        << "PARAMETERIZATION:\n  INPUT FIELD:Size\n    Parameter Path = /A:a/N, /C:c/M, /B:b/F\n  END\nEND\n"
        << "/A:a/N" << "Size=5";
    // No value is set here, and the 1.5 that F has in the model is not taken over: the value line
    // and the display both stay empty after the equals sign.
    QTest::newRow("a new float field")
        << Steps([](DirectQXParameterizationManager& m) {
               m.addManagedFloatParameter("/B:b/F");
               m.setParameterData("/B:b/F", QXParameterizationUtils::ParameterMode, "Width");
           })
        << "PARAMETERIZATION:\n  INPUT FIELD:Width\n    Method = Parameter\n"
           "    QX Parameter Variable Type = FloatVar\n    QX Parameter Value = \n"
           "    Parameter Path = /B:b/F\n  END\nEND\n"
        << "/B:b/F" << "Width=";
    // Two fields change: "Size" is written again without N's path, and the new "Count" starts with
    // 5, the value that N had through "Size", and not with N's own 3.
    QTest::newRow("rebinding moves the path and keeps the value")
        << Steps([](DirectQXParameterizationManager& m) {
               m.addManagedIntegerParameter("/A:a/N");
               m.setParameterData("/A:a/N", QXParameterizationUtils::ParameterMode, "Count");
           })
        << "PARAMETERIZATION:\n  INPUT FIELD:Size\n    Parameter Path = /C:c/M\n  END\n"
           "  INPUT FIELD:Count\n    Method = Parameter\n    QX Parameter Variable Type = IntegerVar\n"
           "    QX Parameter Value = 5\n    Parameter Path = /A:a/N\n  END\nEND\n"
        << "/A:a/N" << "Count=5";
    // /C:c/M is listed by both fields. The binding undone is the one to "Alone", which has no path
    // left and is deleted by a command instead of a block. "Size" is not written at all.
    QTest::newRow("unbinding the only parameter deletes the field")
        << Steps([](DirectQXParameterizationManager& m) {
               m.addManagedIntegerParameter("/C:c/M");
               m.setParameterData("/C:c/M", QXParameterizationUtils::ValueMode, "");
               // Managed only after the release, to read through another parameter that "Size"
               // still has its value.
               m.addManagedIntegerParameter("/A:a/N");
           })
        << ">deleteQXParam Alone\n"
        << "/A:a/N" << "Size=5";
    // Value mode takes N out of the list and leaves /C:c/M. The name "Size" is passed along with
    // the mode, and the display text still shows it with its value.
    QTest::newRow("unbinding one of two keeps the other")
        << Steps([](DirectQXParameterizationManager& m) {
               m.addManagedIntegerParameter("/A:a/N");
               m.setParameterData("/A:a/N", QXParameterizationUtils::ValueMode, "Size");
           })
        << "PARAMETERIZATION:\n  INPUT FIELD:Size\n    Parameter Path = /C:c/M\n  END\nEND\n"
        << "/A:a/N" << "Size=5";
    // Binding a parameter to the field it already belongs to counts as no change, so the pending
    // text is empty.
    QTest::newRow("unchanged bindings write nothing")
        << Steps([](DirectQXParameterizationManager& m) {
               m.addManagedIntegerParameter("/A:a/N");
               m.setParameterData("/A:a/N", QXParameterizationUtils::ParameterMode, "Size");
           })
        << "" << "/A:a/N" << "Size=5";
}

void tst_DirectQXParameterizationManager::bindings()
{
    QFETCH(Steps, steps);
    QFETCH(QString, ksl);
    QFETCH(QString, displayPath);
    QFETCH(QString, display);

    HostEngineSession session("", s_model);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostWindow window;
    // Makes sure that the model's fields have arrived before the manager is built. Without them,
    // rows about existing fields would fail for a reason unrelated to the manager.
    QVERIFY(session.remote->doesObjectExist(QStringLiteral("/PARAMETERIZATION/INPUT FIELD:Size")));
    DirectQXParameterizationManager manager(&window, session.remote);
    QVERIFY(manager.isParameterizationEnabled());
    steps(manager);
    QCOMPARE(QString::fromStdString(manager.getParameterizationKSL()), ksl);
    // Fetching the text also clears it, so a caller has to send what the first call returns; a
    // second call does not repeat it.
    QCOMPARE(manager.getParameterizationKSL(), std::string()); // written once
    QCOMPARE(QString::fromStdString(manager.getDisplayText(displayPath.toStdString())), display);
}

// Each row makes one call with a path that was never handed to an addManaged function.
void tst_DirectQXParameterizationManager::unmanagedPathsAreFatal_data()
{
    QTest::addColumn<Steps>("call");
    QTest::newRow("setParameterData") << Steps([](DirectQXParameterizationManager& m) {
        m.setParameterData("/X:x/P", QXParameterizationUtils::ParameterMode, "N");
    });
    QTest::newRow("getDisplayText") << Steps([](DirectQXParameterizationManager& m) { m.getDisplayText("/X:x/P"); });
    QTest::newRow("setParameterValue") << Steps([](DirectQXParameterizationManager& m) { m.setParameterValue("/X:x/P", "1"); });
    QTest::newRow("getParameterValue") << Steps([](DirectQXParameterizationManager& m) { m.getParameterValue("/X:x/P"); });
}

void tst_DirectQXParameterizationManager::unmanagedPathsAreFatal()
{
    QFETCH(Steps, call);
    // The assertion ends the process, so the case runs in a child and its message is compared
    // here. getParameterMode() is checked first: for the same unmanaged path it answers with value
    // mode and does not fail.
    ZEL_VERIFY_CHILD_DIES(
        {
            HostEngineSession session("");
            HostWindow window(false, 0);
            DirectQXParameterizationManager manager(&window, session.remote);
            QVERIFY(!manager.isParameterizationEnabled());
            QCOMPARE(manager.getParameterMode("/X:x/P"), QXParameterizationUtils::ValueMode);
            call(manager);
        },
        "ASSERTION FAILED: it != m_parameterMap.end() (GuiApplication/src/DirectQXParameterizationManager:");
}

void tst_DirectQXParameterizationManager::nullArgumentsAreFatal()
{
    // Both arguments are null, and the expected message is the one about m_qxInterface.
    ZEL_VERIFY_CHILD_DIES(DirectQXParameterizationManager(nullptr, nullptr),
                          "ASSERTION FAILED: m_qxInterface (GuiApplication/src/DirectQXParameterizationManager:");
}

// Covers two bindings to one new field made in quick succession. Had the second text been built
// from the engine's model alone, which may not hold the field yet, it would name /B:b/F only and
// drop the first parameter.
void tst_DirectQXParameterizationManager::quickBindingsToANewNameBothSurvive()
{
    HostEngineSession session("", s_model);
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostWindow window;
    RemoteEngineInterface* engine = session.remote;
    const QString field = QStringLiteral("/PARAMETERIZATION/INPUT FIELD:Depth");
    QVERIFY(!engine->doesObjectExist(field));
    DirectQXParameterizationManager manager(&window, engine);
    manager.addManagedIntegerParameter("/A:a/N");
    manager.addManagedIntegerParameter("/B:b/F");
    // Set up before the first KSL is sent, so that no update can pass unseen.
    QSignalSpy updated(engine, &RemoteEngineInterface::updateObjectLists);

    // The second binding is made before the engine has processed the first.
    manager.setParameterData("/A:a/N", QXParameterizationUtils::ParameterMode, "Depth");
    engine->sendKSL(QString::fromStdString(manager.getParameterizationKSL()));
    manager.setParameterData("/B:b/F", QXParameterizationUtils::ParameterMode, "Depth");
    const std::string second = manager.getParameterizationKSL();
    // The field counts as created by the first text, so the second holds just the path line, now
    // with both parameters.
    QCOMPARE(QString::fromStdString(second),
             QStringLiteral("PARAMETERIZATION:\n  INPUT FIELD:Depth\n    Parameter Path = /A:a/N, /B:b/F\n  END\nEND\n"));
    engine->sendKSL(QString::fromStdString(second));
    // Two texts were sent, and an update may already follow the first. Waiting for an idle engine
    // as well makes sure that the second has been processed.
    QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty() && engine->isIdle(), 10000);
    QCOMPARE(engine->getObjectParamValueByPath(field, QStringLiteral("Parameter Path")),
             QStringLiteral("/A:a/N, /B:b/F"));
    // The method was only in the first text and the complete path list only in the second, so the
    // engine has to have merged the two blocks.
    QCOMPARE(engine->getObjectParamValueByPath(field, QStringLiteral("Method")), QStringLiteral("Parameter"));
    QString boundTo;
    QVERIFY(engine->isKSLParamParameterized(QStringLiteral("/B:b/F"), boundTo));
    QCOMPARE(boundTo, QStringLiteral("Depth"));

    // The host's new value reaches both bound parameters.
    updated.clear();
    engine->sendKSL(QStringLiteral("PARAMETERIZATION:\n  INPUT FIELD:Depth\n    QX Parameter Value = 9\n  END\nEND\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty() && engine->isIdle(), 10000);
    // The 9 was sent to the engine directly and not through the manager, which is told here to
    // read the values again.
    manager.refreshParameterValues();
    QCOMPARE(manager.getDisplayText("/A:a/N"), std::string("Depth=9"));
    QCOMPARE(manager.getParameterValue("/B:b/F"), std::string("9"));

    // Unbinding both deletes the host parameter.
    manager.setParameterData("/A:a/N", QXParameterizationUtils::ValueMode, "");
    manager.setParameterData("/B:b/F", QXParameterizationUtils::ValueMode, "");
    const std::string unbind = manager.getParameterizationKSL();
    // Only the end of the text is fixed: the delete command has to come last, whatever stands
    // before it.
    QVERIFY2(QString::fromStdString(unbind).endsWith(QStringLiteral(">deleteQXParam Depth\n")), unbind.c_str());
    updated.clear();
    engine->sendKSL(QString::fromStdString(unbind));
    QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty() && engine->isIdle(), 10000);
    QVERIFY(!engine->doesObjectExist(field));
    // Deleting the field must also free the parameter, so the engine no longer reports /A:a/N as
    // bound.
    QVERIFY(!engine->isKSLParamParameterized(QStringLiteral("/A:a/N"), boundTo));
    QCOMPARE(manager.getParameterizationKSL(), std::string());
}

ZEL_TEST_MAIN(tst_DirectQXParameterizationManager)
#include "tst_DirectQXParameterizationManager.moc"
