/*
 * Starts a reporting program through ProcessControl while the test process has changed signal
 * state, and checks that the program reports no blocked and no ignored signals. Each row picks one
 * way of starting, and all of them meet again at the report file. The order matters: the reporter
 * is written first, the child starts while the changes are in force, and the report is read after
 * they have ended.
 */
#include "TestMain.h"

#include "ChildRun.h"
#include "SignalReport.h"
#include "TestWaits.h"

#include <zel/ProcessControl.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_ProcessControl : public QObject
{
    Q_OBJECT

private slots:
    void childStartsWithDefaultSignalHandling_data();
    void childStartsWithDefaultSignalHandling();
};

enum class Start { Waited, Detached, WithReadHandle };
// Needed for Start to be used as a column type and fetched again; it stands before the first
// addColumn<Start>.
Q_DECLARE_METATYPE(Start)

void tst_ProcessControl::childStartsWithDefaultSignalHandling_data()
{
    QTest::addColumn<Start>("start");
    QTest::newRow("waited for") << Start::Waited;
    QTest::newRow("detached") << Start::Detached;
    QTest::newRow("with a read handle") << Start::WithReadHandle;
}

// A child does not inherit what the application ignores or blocks, however
// it is started.
void tst_ProcessControl::childStartsWithDefaultSignalHandling()
{
    QFETCH(Start, start);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath(QStringLiteral("signals"));
    const QString program = dir.filePath(QStringLiteral("report"));
    QVERIFY(zel::test::writeSignalReporter(program, output));
    const std::vector<std::string> arguments{QFile::encodeName(program).toStdString()};
    zel::ProcessControl* control = zel::ProcessControl::instance();
    {
        // Lives just as long as this block, so the child starts under the changed state. A failing
        // QCOMPARE or QVERIFY returns from the function, and the destructor runs then too.
        const zel::test::SignalStateChanges changes;
        switch (start) {
        case Start::Waited:
            QCOMPARE(control->startProcess(arguments, true, std::string()), 0);
            break;
        case Start::Detached:
            QCOMPARE(control->startProcess(arguments, false, std::string()), 0);
            break;
        case Start::WithReadHandle: {
            int readHandle = -1;
            void* child = control->startProcessWithReadHandle(arguments, readHandle, false, std::string());
            QVERIFY(child);
            // Starts at -1 so that the 0 compared below must have come from hasChildDied.
            int status = -1;
            QVERIFY(zel::test::waitFor([&] { return control->hasChildDied(child, &status); },
                                       ChildRun::defaultTimeoutMs()));
            control->closePipeToChild(readHandle);
            QCOMPARE(status, 0);
            break;
        }
        }
    }
    // A start that does not wait can return before the child has written anything, so the file is
    // polled for up to the default timeout.
    QVERIFY(zel::test::waitFor([&] { return QFile::exists(output); }, ChildRun::defaultTimeoutMs()));
    const zel::test::SignalState state = zel::test::readSignalReport(output);
    QVERIFY(state.read);
    QCOMPARE(state.blocked, quint64(0));
    QCOMPARE(state.ignored, quint64(0));
}

ZEL_TEST_GUILESS_MAIN(tst_ProcessControl)
#include "tst_ProcessControl.moc"
