// The combo box: committed text shown on the next event-loop pass, keys, wheel
// and focus, the multiple-selection popup driven by real mouse clicks, and the
// validated variant's handling of finished edits.
#include <zel/ComboBoxWgt.h>
#include <zel/ComboBoxWgtListView.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class tst_ComboBoxWgt : public QObject
{
    Q_OBJECT

private slots:
    void modifierClicksKeepPopupOpen_data();
    void modifierClicksKeepPopupOpen();
};

namespace {

// A shown multiple-selection combo over the given items.
struct MultiCombo
{
    explicit MultiCombo(const QStringList& items)
    {
        combo.addItems(items);
        combo.setMultiSelect(true);
        combo.resize(200, 30);
        combo.show();
    }

    QAbstractItemView* view() const { return combo.view(); }
    // visualRect answers in viewport coordinates, which is why click() sends the mouse event to
    // the viewport and not to the view itself.
    QPoint rowCentre(int row) const { return view()->visualRect(view()->model()->index(row, 0)).center(); }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, rowCentre(row));
    }
    bool popupVisible() const { return view()->isVisible(); }

    ComboBoxWgt combo;
};

} // namespace

void tst_ComboBoxWgt::modifierClicksKeepPopupOpen_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifier");
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void tst_ComboBoxWgt::modifierClicksKeepPopupOpen()
{
    QFETCH(Qt::KeyboardModifiers, modifier);
    MultiCombo f({"alpha", "beta", "gamma", "delta"});
    QVERIFY(QTest::qWaitForWindowExposed(&f.combo));
    // Spied on after the items are in and the combo is shown, so the set-up cannot satisfy the
    // count check at the end.
    QSignalSpy changed(&f.combo, &ComboBoxWgt::selectionChanged);

    f.combo.showPopup();
    QTRY_VERIFY(f.popupVisible());
    f.click(0, modifier);
    QVERIFY(f.popupVisible());
    // Either modifier adds just the clicked row: rows 0 and 2 give "alpha,gamma". Shift does not
    // take the range between them, or "beta" would be in the text as well.
    f.click(2, modifier);
    QVERIFY(f.popupVisible());
    QTRY_COMPARE(f.combo.getEditText(), QStringLiteral("alpha,gamma"));
    QTRY_COMPARE(f.combo.lineEdit()->text(), QStringLiteral("alpha,gamma"));
    // Looked at again once the text has reached the field, because committing the selection must
    // not close the popup either.
    QVERIFY(f.popupVisible());

    // Without a modifier the click replaces the selection instead of adding to it and closes the
    // popup, so "delta" stands alone in the text.
    f.click(3);
    QTRY_VERIFY(!f.popupVisible());
    QCOMPARE(f.combo.getEditText(), QStringLiteral("delta"));
    QTRY_COMPARE(f.combo.lineEdit()->text(), QStringLiteral("delta"));
    QVERIFY(changed.count() > 0);
}

QTEST_MAIN(tst_ComboBoxWgt)
#include "tst_ComboBoxWgt.moc"
