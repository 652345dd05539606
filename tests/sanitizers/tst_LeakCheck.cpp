#include "TestMain.h"

#include "ChildRun.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <string>

// The leak checker comes with the address sanitizer; a build without it has
// nothing that could report a leak.
#if defined(__SANITIZE_ADDRESS__)
#define ZEL_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ZEL_LEAK_CHECKER 1
#endif
#endif

// The leak check of the test programs, seen from outside: a child of this
// program, with the same sanitizer options and suppressions as every test,
// leaks on purpose and must be reported.
class tst_LeakCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leakInASlotIsReported_data();
    void leakInASlotIsReported();
    void windowWithoutLeaksPasses();
};

namespace {

std::string* s_kept = nullptr;

// What the planted leaks are made of: a name a report can be searched for.
Q_NEVER_INLINE void plantLeakInSlot()
{
    auto* leaked = new std::string(64, 'x');
    s_kept = leaked;
    s_kept = nullptr; // the only pointer is gone
}

} // namespace

void tst_LeakCheck::initTestCase()
{
#ifndef ZEL_LEAK_CHECKER
    QSKIP("built without the leak checker: configure with ZEL_SANITIZE=ON to check it");
#endif
}

void tst_LeakCheck::leakInASlotIsReported_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("timer") << "timer";
    QTest::newRow("click") << "click";
}

// A leak in a slot, run by the event loop from a timer or a user's click,
// is reported with the slot on its stack; the child fails.
void tst_LeakCheck::leakInASlotIsReported()
{
    QFETCH(QString, source);
    if (ChildRun::isChild()) {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Leak"), &window);
        QObject::connect(button, &QPushButton::clicked, [] { plantLeakInSlot(); });
        window.show();
        QVERIFY(zel::test::waitForWindowExposed(&window));
        bool done = false;
        if (source == QLatin1String("timer")) {
            QTimer::singleShot(0, [&done] {
                plantLeakInSlot();
                done = true;
            });
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
            done = true;
        }
        QTRY_VERIFY(done);
        return;
    }
    const ChildRun child = ChildRun::runCurrentTest();
    QVERIFY2(child.finished, child.output().constData());
    QVERIFY2(child.died(), child.output().constData());
    const QByteArray report = child.standardError;
    QVERIFY2(report.contains("ERROR: LeakSanitizer: detected memory leaks"), report.constData());
    QVERIFY2(report.contains("Direct leak of"), report.constData());
    QVERIFY2(report.contains("plantLeakInSlot"), report.constData());
}

// The same window without the leak: the platform's objects that Qt keeps
// until exit are not reported.
void tst_LeakCheck::windowWithoutLeaksPasses()
{
    if (ChildRun::isChild()) {
        QWidget window;
        window.show();
        QVERIFY(zel::test::waitForWindowExposed(&window));
        return;
    }
    const ChildRun child = ChildRun::runCurrentTest();
    QVERIFY2(child.finished && !child.died(), child.output().constData());
    QVERIFY2(!child.standardError.contains("LeakSanitizer"), child.standardError.constData());
}

ZEL_TEST_MAIN(tst_LeakCheck)
#include "tst_LeakCheck.moc"
