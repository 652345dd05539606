/*
 * Drives a small widget subclass through requests, shows, hides, edits and closes, and checks how
 * often the base class calls back into it. Each data row spells a sequence of steps as letters;
 * the test replays them in order on a fresh widget and compares one final count of re-reads. The
 * other tests cover the one-time build, an edit raised from inside an edit, and closing with and
 * without a parent widget.
 */
#include "TestMain.h"

#include <zel/KSLObjectWidget.h>

#include <QtTest>

namespace {

// Counts what the base runs of the subclass's operations.
class CountingWidget : public KSLObjectWidget
{
public:
    explicit CountingWidget(QWidget* parent = nullptr, bool lazy = false) : KSLObjectWidget(parent, "counting")
    {
        // Runs after the base constructor, so the widget starts as not built and its first
        // editObject() has to go through deferredInit().
        if (lazy)
            setInitialized(false);
    }

    int rereads = 0;
    int builds = 0;
    QStringList edited;
    bool editAgainInside = false;

protected:
    void doUpdateKSL() override { ++rereads; }
    void deferredInit() override
    {
        ++builds;
        KSLObjectWidget::deferredInit();
    }
    void doEditObject(const QString& path) override
    {
        edited << path;
        // Without a guard in editObject() this would recurse endlessly, each level adding "/again"
        // to the path.
        if (editAgainInside)
            editObject(path + QStringLiteral("/again"));
    }
};

} // namespace

class tst_KSLObjectWidget : public QObject
{
    Q_OBJECT

private slots:
    void refreshRules_data();
    void refreshRules();
    void lazyBuildRunsOnceOnFirstEdit();
    void editInsideEditIsNotRepeated();
    void closeHidesTheHolderUntilTheNextEdit();
    void closeWithoutHolderOnlyMarks();
};

// Steps: u = updateKSL, d = disableNextUpdate, s = show, h = hide, e = editObject.
void tst_KSLObjectWidget::refreshRules_data()
{
    QTest::addColumn<bool>("lazy");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("rereads");

    QTest::newRow("visible: at once") << false << "s u" << 1;
    QTest::newRow("hidden: three requests, none yet") << false << "u u u" << 0;
    QTest::newRow("hidden: three requests, one on show") << false << "u u u s" << 1;
    // The hidden request is kept, the first show runs it, and the second show finds nothing
    // pending, so the total stays 1.
    QTest::newRow("shown twice: pending runs once") << false << "u s h s" << 1;
    // The first u uses up the skip, the second runs at once: 1.
    QTest::newRow("skip drops exactly one request") << false << "s d u u" << 1;
    QTest::newRow("skip does not cancel a pending one") << false << "u d s" << 1;
    QTest::newRow("skip while hidden drops the request") << false << "d u s" << 0;
    QTest::newRow("not built: requests and shows never re-read") << true << "u s u h s" << 0;
    QTest::newRow("not built: first edit builds, pending waits for show") << true << "u e h s" << 1;
    QTest::newRow("built by edit: visible request re-reads") << true << "e s u" << 1;
}

void tst_KSLObjectWidget::refreshRules()
{
    QFETCH(bool, lazy);
    QFETCH(QString, steps);
    QFETCH(int, rereads);

    CountingWidget widget(nullptr, lazy);
    // Steps are separated by exactly one blank, because an empty piece would leave at(0) without a
    // character to read.
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        switch (step.at(0).toLatin1()) {
        case 'u': widget.updateKSL(); break;
        case 'd': widget.disableNextUpdate(); break;
        case 's': widget.show(); break;
        case 'h': widget.hide(); break;
        case 'e': widget.editObject(QStringLiteral("/A:a")); break;
        // QFAIL returns from the test, so a mistyped letter can't pass as a step that did nothing.
        default: QFAIL("unknown step");
        }
    }
    QCOMPARE(widget.rereads, rereads);
}

void tst_KSLObjectWidget::lazyBuildRunsOnceOnFirstEdit()
{
    CountingWidget widget(nullptr, true);
    widget.editObject(QStringLiteral("/A:a"));
    widget.editObject(QStringLiteral("/A:b"));
    QCOMPARE(widget.builds, 1);
    // Both paths arrive, so the edit that triggers the build is still carried out afterwards.
    QCOMPARE(widget.edited, (QStringList{"/A:a", "/A:b"}));
}

void tst_KSLObjectWidget::editInsideEditIsNotRepeated()
{
    CountingWidget widget;
    widget.editAgainInside = true;
    widget.editObject(QStringLiteral("/A:a"));
    QCOMPARE(widget.edited, QStringList{"/A:a"});
    widget.editObject(QStringLiteral("/A:b")); // the guard was released
    QCOMPARE(widget.edited, (QStringList{"/A:a", "/A:b"}));
}

void tst_KSLObjectWidget::closeHidesTheHolderUntilTheNextEdit()
{
    QWidget holder;
    auto* widget = new CountingWidget(&holder);
    // Showing the holder also shows its child, which clears the child's own hidden flag; the
    // isHidden() check after close() depends on that.
    holder.show();
    QVERIFY(widget->isReadyToShow());

    widget->close();
    QVERIFY(!widget->isReadyToShow());
    QVERIFY(holder.isHidden());
    QVERIFY(!widget->isHidden()); // only its holder is hidden

    widget->editObject(QStringLiteral("/A:a"));
    QVERIFY(widget->isReadyToShow());
    QVERIFY(widget->isReadyToApply());
}

void tst_KSLObjectWidget::closeWithoutHolderOnlyMarks()
{
    CountingWidget widget;
    widget.show();
    widget.close();
    QVERIFY(!widget.isReadyToShow());
    // QWidget::close() would have hidden the window; here it stays visible and only the ready mark
    // changes.
    QVERIFY(widget.isVisible());
}

ZEL_TEST_MAIN(tst_KSLObjectWidget)
#include "tst_KSLObjectWidget.moc"
