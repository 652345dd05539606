#include "TestMain.h"

#include <zel/ExpectImpl.h>
#include <zel/ReentrancyGuard.h>

#include <QtTest>

#include "CerrCapture.h"
#include "ChildRun.h"

namespace {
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
};

void tst_ExpectImpl::reportIsWrittenTwiceWhileQtRuns()
{
    CerrCapture capture;
    QCOMPARE(zel::ExpectImpl::expectFail("x > 0", "widget.cpp", 12), false);
    QCOMPARE(capture.text(), std::string(c_report) + "\n" + c_report + "\n");
}

void tst_ExpectImpl::macroReportsOnlyFalseConditions()
{
    CerrCapture capture;
    const int value = 3;
    QVERIFY(ZEL_EXPECT(value == 3));
    QCOMPARE(capture.text(), std::string());
    QVERIFY(!ZEL_EXPECT(value == 4));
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
        QVERIFY(flag);
    }
    QVERIFY(!flag);

    try {
        ReentrancyGuard guard(flag);
        throw std::runtime_error("leave by exception");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!flag);
}

ZEL_TEST_MAIN(tst_ExpectImpl)
#include "tst_ExpectImpl.moc"
