/*
 * Checks how a list of processing mode observers passes enter and exit calls on to what is
 * registered in it. The observers of one test append to a single journal owned by that test, so
 * the order of its entries is the order of the calls. One list is also registered in another, so a
 * list has to work as an observer itself.
 */
#include "TestMain.h"

#include <zel/ProcessingModeObserverList.h>

#include <QtTest>

namespace {

// Writes "<name> enter" / "<name> exit" into a shared journal.
class JournalObserver final : public zel::ProcessingModeObserver
{
public:
    JournalObserver(const QString& name, QStringList& journal) : m_name(name), m_journal(journal) {}
    void enterProcessingMode() override { m_journal << m_name + QStringLiteral(" enter"); }
    void exitProcessingMode() override { m_journal << m_name + QStringLiteral(" exit"); }

private:
    QString m_name;
    // A reference, so the journal has to be declared before its observers and outlive them.
    QStringList& m_journal;
};

} // namespace

class tst_ProcessingModeObserverList : public QObject
{
    Q_OBJECT

private slots:
    void emptyListIgnoresNotifications();
    void fansOutInRegistrationOrder();
    void observerRegisteredTwiceIsToldTwice();
    void listsNest();
};

void tst_ProcessingModeObserverList::emptyListIgnoresNotifications()
{
    // There is nothing to compare: the test passes if both calls return without an observer.
    zel::ProcessingModeObserverList list;
    list.enterProcessingMode();
    list.exitProcessingMode();
}

void tst_ProcessingModeObserverList::fansOutInRegistrationOrder()
{
    QStringList journal;
    JournalObserver a(QStringLiteral("A"), journal);
    JournalObserver b(QStringLiteral("B"), journal);
    zel::ProcessingModeObserverList list;
    list.registerObserver(&a);
    list.registerObserver(&b);

    list.enterProcessingMode();
    list.exitProcessingMode();
    // The exit calls run in the same order as the enter calls, not in reverse.
    QCOMPARE(journal, (QStringList{"A enter", "B enter", "A exit", "B exit"}));
}

void tst_ProcessingModeObserverList::observerRegisteredTwiceIsToldTwice()
{
    QStringList journal;
    JournalObserver a(QStringLiteral("A"), journal);
    zel::ProcessingModeObserverList list;
    list.registerObserver(&a);
    list.registerObserver(&a);

    list.enterProcessingMode();
    QCOMPARE(journal, (QStringList{"A enter", "A enter"}));
}

void tst_ProcessingModeObserverList::listsNest()
{
    QStringList journal;
    JournalObserver a(QStringLiteral("A"), journal);
    JournalObserver b(QStringLiteral("B"), journal);
    zel::ProcessingModeObserverList inner;
    inner.registerObserver(&b);
    zel::ProcessingModeObserverList outer;
    // Registered ahead of a, so B, reached through inner, is noted before A.
    outer.registerObserver(&inner);
    outer.registerObserver(&a);

    outer.exitProcessingMode();
    QCOMPARE(journal, (QStringList{"B exit", "A exit"}));
}

ZEL_TEST_GUILESS_MAIN(tst_ProcessingModeObserverList)
#include "tst_ProcessingModeObserverList.moc"
