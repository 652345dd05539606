/*
 * Plays scripted host messages against a window in host mode and checks what reaches the
 * application, the engine and the preferences. A test starts a HostEngineSession with a script,
 * builds the window, then lets startHostMode register the link and announce REDY, which the script
 * waits for. From there the host side runs on its own, so the tests poll the store's processing
 * state and the window until the exchange has ended, and only then compare results.
 */
#include "TestMain.h"

#include "ChildRun.h"
#include "HostTestSupport.h"

#include <zel/ConfigStoreBase.h>
#include <zel/QXConstants.h>
#include <zel/ZELHolvaneInterface.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// An application's host interface: the host's tasks are recorded.
class ApplicationHostLink : public zel::ZELHolvaneInterface
{
public:
    ApplicationHostLink(zel::AppWinCommIntf* parent, QStringList* tasks)
        : zel::ZELHolvaneInterface(parent), m_tasks(tasks)
    {
    }
    void Tarvo2External_PerformTask(const std::string& task, const std::string& arguments) override
    {
        // Joined by a bare comma without escaping, so a task name must hold no comma itself; the
        // arguments may.
        sendQXCommand(zel::qx::codePTSK, task + "," + arguments);
    }
    void External2Tarvo_PerformTask(const std::string& task, const std::string& arguments) override
    {
        *m_tasks << QString::fromStdString(task + "|" + arguments);
    }

private:
    // Not owned: the list belongs to the test and is written to whenever the host hands over a
    // task.
    QStringList* m_tasks;
};

// A viewer application's window that records what the host asked of it.
class RecordingHostWindow : public HostWindow
{
public:
    RecordingHostWindow() : HostWindow(true) {}
    void externalFileChange(const std::string& file, const std::string& type) override
    {
        changes << QString::fromStdString(file + "|" + type);
    }

    QStringList changes;
};

// Registers the application's host link with the window and ends the start-up with REDY.
void startHostMode(HostWindow& window, QStringList* tasks)
{
    // Registering comes first: REDY sets the host's script going, and its tasks need the link in
    // place by then.
    window.registerHolvaneInterface(new ApplicationHostLink(&window, tasks));
    window.notifyExternalInitialized();
}

} // namespace

class tst_HostExchange : public QObject
{
    Q_OBJECT

private slots:
    void hostExchangeAroundTheLock();
    void queryWhileTheHostHoldsTheLockIsAnsweredAtOnce();
    void lateHostMessageAfterTheWindowIsGone();
};

void tst_HostExchange::hostExchangeAroundTheLock()
{
    ZEL_RUN_IN_CHILD();
    // A doubled backslash leaves the two characters \n inside a message, while the real line
    // breaks separate the script's commands. SPRF thus carries two settings in one message, and
    // the PTSK text several lines.
    HostEngineSession session("once after REDY\n"
                              "  lock\n"
                              "  host WTTL,Case 1\n"
                              "  host FDOD,/data/open\n"
                              "  host SPRF,Units=SI\\nLeft Button Function=Rotate\n"
                              "  host PTSK,Parse KSL,A:a\\n  x = 1,2\\nEND\\n\n"
                              "  host GTSK,Load file,/data/run.res\n"
                              "  host SAVE,\n"
                              "  host FILE,/data/b.res,res\n"
                              "  host XXXX,ignored\n"
                              "  unlock\n"
                              "end\n");
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    RecordingHostWindow window;
    QStringList tasks;
    startHostMode(window, &tasks);

    // FILE is the last message with a visible effect on the window. Waiting for the idle state
    // alone could succeed too early, before the host has taken the lock.
    QTRY_VERIFY_WITH_TIMEOUT(window.changes.size() == 1, 10000); // the last acknowledged message
    QTRY_VERIFY_WITH_TIMEOUT(!hostTestStore()->isProcessing() && session.remote->isIdle(), 10000);

    QCOMPARE(window.windowTitle(), QStringLiteral("Case 1 - ") + hostTestStore()->getAppName());
    QCOMPARE(hostTestStore()->getOpenFileDefaultDir(QStringLiteral("res")), QStringLiteral("/data/open"));
    QCOMPARE(PreferencesIF::instance()->getPrefValue(QStringLiteral("Left Button Function"), false),
             QStringLiteral("Rotate"));
    // The value itself contains a comma, so the message must not be cut at every comma.
    QCOMPARE(session.remote->getObjectParamValueByPath(QStringLiteral("/A:a"), QStringLiteral("x")),
             QStringLiteral("1,2"));
    // Only GTSK ends up at the application's link; the PTSK message is carried out without it.
    QCOMPARE(tasks, QStringList{"Load file|/data/run.res"});
    QCOMPARE(window.changes, QStringList{"/data/b.res|res"});
    // Commands go out inside the lock, in the order of the host's messages.
    QCOMPARE(session.recordAfter(0),
             (QStringList{"HOST REDY GUI PID = " + QString::number(QCoreApplication::applicationPid()),
                          "ACTION >setPreferences Units=SI", "HOST DONE"}));
}

// The engine stays silent while the host works with the lock.
void tst_HostExchange::queryWhileTheHostHoldsTheLockIsAnsweredAtOnce()
{
    // The file in this directory does not exist yet, so the script stops at waitfor with the lock
    // held until the test creates it. That keeps the order fixed without relying on delays.
    QTemporaryDir gate;
    const QString goOn = gate.filePath(QStringLiteral("go on"));
    HostEngineSession session(
        ("once after REDY\n  lock\n  waitfor " + goOn + "\n  host WTTL,Later\n  unlock\nend\n").toUtf8());
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    HostWindow window;
    QStringList tasks;
    startHostMode(window, &tasks);
    QTRY_VERIFY_WITH_TIMEOUT(hostTestStore()->isProcessing(), 10000); // the host has the lock

    // A query that waited for the unlock would hang here, because the host is released only by the
    // file created further down.
    QCOMPARE(session.remote->getEngineWorkingDirectory(), QDir::currentPath());
    QVERIFY(hostTestStore()->isProcessing()); // answered at once, inside the lock
    QVERIFY(QFile(goOn).open(QIODevice::WriteOnly)); // the host goes on
    QTRY_VERIFY_WITH_TIMEOUT(window.windowTitle().startsWith(QStringLiteral("Later - ")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!hostTestStore()->isProcessing(), 10000);
}

// The window and its link are destroyed straight after REDY, so the host's message has to be taken
// in without them.
void tst_HostExchange::lateHostMessageAfterTheWindowIsGone()
{
    HostEngineSession session("once after REDY\n  lock\n  host XXXX,late\n  unlock\nend\n");
    QVERIFY2(session.started, qPrintable(session.engine.errorText()));
    {
        HostWindow window;
        QStringList tasks;
        startHostMode(window, &tasks);
    }
    // Seeing the lock taken first matters: the idle check below would also hold before the host
    // has begun.
    QTRY_VERIFY_WITH_TIMEOUT(hostTestStore()->isProcessing(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!hostTestStore()->isProcessing() && session.remote->isIdle(), 10000);
    // The record holds REDY alone, so the late message caused no answer.
    QCOMPARE(session.recordAfter(0), QStringList{"HOST REDY GUI PID = " + QString::number(QCoreApplication::applicationPid())});
}

ZEL_TEST_MAIN(tst_HostExchange)
#include "tst_HostExchange.moc"
