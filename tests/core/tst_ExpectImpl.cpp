/*
 * Checks how a failed expectation is reported, and how two helpers deal with code that is entered
 * again while it runs. The report tests capture the error stream and compare its text, and the
 * abort case goes through a child run because the process has to die. The guard tests watch a
 * shared flag across nested scopes and an exception. The gate tests write a log of work that hands
 * the gate more work, so the order of the log is the order of execution.
 */
#include "TestMain.h"

#include <zel/ExpectImpl.h>
#include <zel/ReentrancyGate.h>
#include <zel/ReentrancyGuard.h>

#include <QtTest>

#include "CerrCapture.h"
#include "ChildRun.h"

namespace {
// Compared as a whole, so the condition, file and line in it must be those passed to expectFail()
// in the first test.
const char* const c_report =
    "The application has encountered an unexpected problem:\n\nx > 0\n\n"
    "Please report this error, along with the circumstances in which it occurred.\n\n"
    "Alternatively, you may attempt to continue, but the application may be in an unstable state, "
    "and you should save your work and restart the application as soon as possible.\n\n"
    "The following information may be useful to Tarvo support:\n\n"
    "widget.cpp(12) : Expectation failed: x > 0\n\n";
}

class tst_ExpectImpl : public QObject
{
    Q_OBJECT

private slots:
    void reportIsWrittenTwiceWhileQtRuns();
    void macroReportsOnlyFalseConditions();
    void abortsWhenAsked();
    void guardReleasesOnlyInTheOutermostScope();
    void gateRunsReentrantWorkAfterwards_data();
    void gateRunsReentrantWorkAfterwards();
    void gateDropsKeptWorkWhenWorkThrows();
};

void tst_ExpectImpl::reportIsWrittenTwiceWhileQtRuns()
{
    CerrCapture capture;
    QCOMPARE(zel::ExpectImpl::expectFail("x > 0", "widget.cpp", 12), false);
    // The whole report is expected two times, each followed by one more line break.
    QCOMPARE(capture.text(), std::string(c_report) + "\n" + c_report + "\n");
}

void tst_ExpectImpl::macroReportsOnlyFalseConditions()
{
    CerrCapture capture;
    const int value = 3;
    QVERIFY(ZEL_EXPECT(value == 3));
    QCOMPARE(capture.text(), std::string());
    QVERIFY(!ZEL_EXPECT(value == 4));
    // File and line depend on this source, so only the part after them is searched for.
    QVERIFY(capture.text().find(": Expectation failed: value == 4") != std::string::npos);
}

void tst_ExpectImpl::abortsWhenAsked()
{
    ZEL_VERIFY_CHILD_DIES(
        {
            qputenv("ZEL_EXPECT_ABORT", "1");
            zel::ExpectImpl::expectFail("x > 0", "widget.cpp", 12);
        },
        "Expectation failed: x > 0");
}

void tst_ExpectImpl::guardReleasesOnlyInTheOutermostScope()
{
    bool flag = false;
    {
        ReentrancyGuard outer(flag);
        QVERIFY(outer.isTaken());
        QVERIFY(flag);
        {
            ReentrancyGuard inner(flag);
            QVERIFY(!inner.isTaken());
        }
        // The inner guard did not take the flag, so its end must not release it while the outer
        // one still holds it.
        QVERIFY(flag);
    }
    QVERIFY(!flag);

    // Stack unwinding destroys the guard, which must release the flag just as a normal exit does.
    try {
        ReentrancyGuard guard(flag);
        throw std::runtime_error("leave by exception");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!flag);
}

// Each work writes "name(" and "name)" around what it hands the gate while
// it runs, as a click delivered by a wait inside it would: "B" queued, "*C"
// superseding.
void tst_ExpectImpl::gateRunsReentrantWorkAfterwards_data()
{
    QTest::addColumn<QStringList>("handedByA");
    QTest::addColumn<QStringList>("handedByB");
    QTest::addColumn<QString>("log");

    QTest::newRow("alone") << QStringList() << QStringList() << "A( A)";
    QTest::newRow("queued, in order") << QStringList{"B", "C"} << QStringList() << "A( A) B( B) C( C)";
    // B and C are kept while A runs, *D drops both and takes their place, and E queues behind it,
    // leaving D and E.
    QTest::newRow("superseding drops what was kept")
        << QStringList{"B", "C", "*D", "E"} << QStringList() << "A( A) D( D) E( E)";
    // Kept work still counts as running work: what B hands on is kept until B ends, and *D drops
    // C.
    QTest::newRow("kept work handing on more") << QStringList{"B"} << QStringList{"C", "*D"} << "A( A) B( B) D( D)";
    QTest::newRow("the running work again") << QStringList{"*A2"} << QStringList() << "A( A) A2( A2)";
}

void tst_ExpectImpl::gateRunsReentrantWorkAfterwards()
{
    QFETCH(QStringList, handedByA);
    QFETCH(QStringList, handedByB);
    QFETCH(QString, log);

    ReentrancyGate gate;
    QStringList written;
    // Declared before it is assigned because work and hand refer to each other; the lambdas hold
    // it by reference and call it only once it is set.
    std::function<void(const QString&)> hand;
    const auto work = [&](const QString& name) {
        // The name is captured by value, since kept work runs after the call that handed it over
        // has returned.
        return [&, name] {
            written << name + "(";
            QVERIFY(gate.isBusy());
            for (const QString& next : name == "A" ? handedByA : name == "B" ? handedByB : QStringList())
                hand(next);
            written << name + ")";
        };
    };
    hand = [&](const QString& entry) {
        const bool supersedes = entry.startsWith('*');
        gate.run(work(supersedes ? entry.mid(1) : entry),
                 supersedes ? ReentrancyGate::Kept::Supersedes : ReentrancyGate::Kept::Queued);
    };
    // Returns only after the kept work has run too, so the log is complete at the next line.
    hand("A");
    QCOMPARE(written.join(' '), log);
    QVERIFY(!gate.isBusy());
    QVERIFY(!gate.hasKept());
}

void tst_ExpectImpl::gateDropsKeptWorkWhenWorkThrows()
{
    ReentrancyGate gate;
    QStringList written;
    QVERIFY_EXCEPTION_THROWN(gate.run([&] {
        // Handed over while the outer work runs, so it is kept and not run. The exception must
        // drop it, or "kept" would appear in the log before "next".
        gate.run([&] { written << "kept"; });
        QVERIFY(gate.hasKept());
        throw std::runtime_error("the engine is gone");
    }),
                             std::runtime_error);
    QVERIFY(!gate.isBusy());
    QVERIFY(!gate.hasKept());
    gate.run([&] { written << "next"; });
    QCOMPARE(written, QStringList{"next"});
}

ZEL_TEST_MAIN(tst_ExpectImpl)
#include "tst_ExpectImpl.moc"
