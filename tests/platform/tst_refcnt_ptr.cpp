/*
 * Checks that zel::refcnt_ptr deletes its object once, with the last handle, and through the type
 * it was created with. Derived counts its destructions in an int of the test, which must outlive
 * the object. Handles are copied, converted, moved and reset while use_count and that int are
 * compared.
 */
#include "TestMain.h"

#include <zel/refcnt_ptr.h>

#include <QtTest>

namespace {

// Without a virtual destructor: only the created type's destructor counts it.
struct Base
{
    int value = 1;
};

struct Derived : Base
{
    explicit Derived(int& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~Derived() { ++m_destroyed; }
    int& m_destroyed;
};

} // namespace

class tst_refcnt_ptr : public QObject
{
    Q_OBJECT

private slots:
    void lastHandleDeletesThroughTheCreatedType();
    void conversionsShareTheCount();
    void emptyHandles();
};

void tst_refcnt_ptr::lastHandleDeletesThroughTheCreatedType()
{
    int destroyed = 0;
    {
        // The handle is given a Derived but typed on Base, whose destructor is not virtual, so a
        // plain delete of a Base pointer would not count.
        zel::refcnt_ptr<Base> base(new Derived(destroyed));
        {
            const zel::refcnt_ptr<Base> copy = base;
            QCOMPARE(base.use_count(), 2L);
        }
        QCOMPARE(destroyed, 0);
        QCOMPARE(base->value, 1);
    }
    QCOMPARE(destroyed, 1);
}

void tst_refcnt_ptr::conversionsShareTheCount()
{
    int destroyed = 0;
    zel::refcnt_ptr<Derived> derived(new Derived(destroyed));
    zel::refcnt_ptr<Base> base = derived;
    zel::refcnt_ptr<const Base> constBase = base;
    zel::refcnt_ptr<const Derived> constDerived = derived;
    QCOMPARE(derived.use_count(), 4L);
    // The temporary handle is gone again after this statement, so it does not disturb the counts
    // below.
    QVERIFY(constBase == zel::refcnt_ptr<const Base>(constDerived));
    QCOMPARE(static_cast<const Base*>(derived.get()), constBase.get());

    derived = nullptr;
    base = nullptr;
    constDerived = nullptr;
    QCOMPARE(constBase.use_count(), 1L);
    QCOMPARE(destroyed, 0);
    // Moving hands the share over: the count stays 1 and the source is left empty.
    zel::refcnt_ptr<const Base> moved = std::move(constBase);
    QVERIFY(!constBase);
    QCOMPARE(moved.use_count(), 1L);
    moved = nullptr;
    QCOMPARE(destroyed, 1);
}

void tst_refcnt_ptr::emptyHandles()
{
    const zel::refcnt_ptr<Base> empty;
    QVERIFY(!empty);
    QCOMPARE(empty.get(), nullptr);
    QCOMPARE(empty.use_count(), 0L);
    QVERIFY(empty == zel::refcnt_ptr<Base>(nullptr));
    int destroyed = 0;
    QVERIFY(empty != zel::refcnt_ptr<Base>(new Derived(destroyed)));
    // The temporary handle owned the object alone, so it was deleted at the end of the statement
    // above.
    QCOMPARE(destroyed, 1);
}

ZEL_TEST_APPLESS_MAIN(tst_refcnt_ptr)
#include "tst_refcnt_ptr.moc"
