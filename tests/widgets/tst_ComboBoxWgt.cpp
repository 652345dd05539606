/*
 * Drives the combo boxes with synthesized keys, clicks and wheel turns, then compares the
 * committed text, the text on show and the signals sent. A commit can be read from getEditText()
 * at once, while the shown item and the text field catch up in the event loop; checks on the
 * display therefore poll with the QTRY macros. The popup tests for multiple selection share one
 * fixture that turns a row number into a click. Signal spies are created after the starting state
 * is in place, so they count only what the tested step causes.
 */
#include "TestMain.h"
#include "UserInput.h"

// The combo box: committed text shown on the next event-loop pass, keys, wheel
// and focus, the multiple-selection popup driven by real mouse clicks, and the
// validated variant's handling of finished edits.
#include <zel/ComboBoxWgt.h>
#include <zel/ComboBoxWgtListView.h>
#include <zel/ValidatedComboBoxWgt.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Qt Test runs the private slots as tests, except that a slot ending in _data supplies the rows
// for the slot of the same name. Each test builds its own widgets, so none relies on what another
// left behind.
class tst_ComboBoxWgt : public QObject
{
    Q_OBJECT

private slots:
    void modifierClicksKeepPopupOpen_data();
    void modifierClicksKeepPopupOpen();
    void ctrlClickTogglesAnItem();
    void itemPartsJoinWithoutRepeats();
    void openingPreselectsNamedParts();
    void singleSelectionClickCommits();
    void editTextShownOnNextPass();
    void arrowKeysCommit_data();
    void arrowKeysCommit();
    void wheelScrollsThePanel();
    void focusByTabAndClick();
    void finishedEdit_data();
    void finishedEdit();
};

namespace {

// A shown multiple-selection combo over the given items.
struct MultiCombo
{
    // show() only asks for the window. A test must still wait for exposure before it opens the
    // popup.
    explicit MultiCombo(const QStringList& items)
    {
        combo.addItems(items);
        combo.setMultiSelect(true);
        combo.resize(200, 30);
        combo.show();
    }

    QAbstractItemView* view() const { return combo.view(); }
    // visualRect() answers in viewport coordinates, which is why click() sends its events to the
    // viewport and not to the view. The popup has to be open first, so that the rows are laid out.
    QPoint rowCentre(int row) const { return view()->visualRect(view()->model()->index(row, 0)).center(); }
    // Without a modifier this is the plain click that replaces the selection and closes the popup;
    // callers pass Ctrl or Shift to keep it open.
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
    // The column type must be exactly the one that QFETCH names, so the single flag is converted
    // to the flag set explicitly.
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void tst_ComboBoxWgt::modifierClicksKeepPopupOpen()
{
    QFETCH(Qt::KeyboardModifiers, modifier);
    MultiCombo f({"alpha", "beta", "gamma", "delta"});
    QVERIFY(zel::test::waitForWindowExposed(&f.combo));
    QSignalSpy changed(&f.combo, &ComboBoxWgt::selectionChanged);

    f.combo.showPopup();
    QTRY_VERIFY(f.popupVisible());
    // Rows 0 and 2 are clicked with row 1 left between them. Shift must add single rows just as
    // Ctrl does: a range selection would bring beta into the text.
    f.click(0, modifier);
    QVERIFY(f.popupVisible());
    f.click(2, modifier);
    QVERIFY(f.popupVisible());
    QTRY_COMPARE(f.combo.getEditText(), QStringLiteral("alpha,gamma"));
    QTRY_COMPARE(f.combo.lineEdit()->text(), QStringLiteral("alpha,gamma"));
    QVERIFY(f.popupVisible());

    // A plain click drops alpha and gamma, takes delta alone and ends the choice.
    f.click(3);
    QTRY_VERIFY(!f.popupVisible());
    QCOMPARE(f.combo.getEditText(), QStringLiteral("delta"));
    QTRY_COMPARE(f.combo.lineEdit()->text(), QStringLiteral("delta"));
    QVERIFY(changed.count() > 0);
}

void tst_ComboBoxWgt::ctrlClickTogglesAnItem()
{
    MultiCombo f({"alpha", "beta", "gamma"});
    QVERIFY(zel::test::waitForWindowExposed(&f.combo));
    f.combo.showPopup();
    QTRY_VERIFY(f.popupVisible());
    // alpha goes in, beta goes in, then the second click on row 0 takes alpha out again, which
    // leaves only beta.
    f.click(0, Qt::ControlModifier);
    f.click(1, Qt::ControlModifier);
    f.click(0, Qt::ControlModifier);
    QTRY_COMPARE(f.combo.getEditText(), QStringLiteral("beta"));
    QVERIFY(f.popupVisible());
}

// A row standing for a selection gives its items, each once; a row whose
// text holds the list's "," cannot be one item and is left out.
void tst_ComboBoxWgt::itemPartsJoinWithoutRepeats()
{
    MultiCombo f({"a,b", "b", "c", "c,d"});
    // Row 0 gives a and b through this role in spite of the comma in its text. Row 1 repeats b,
    // row 2 adds c, and row 3 has a comma but no such data, so it adds nothing: the result is
    // a,b,c.
    f.combo.setItemData(0, QStringList{"a", "b"}, ComboBoxWgt::SelectionItemsRole);
    QVERIFY(zel::test::waitForWindowExposed(&f.combo));
    f.combo.showPopup();
    QTRY_VERIFY(f.popupVisible());
    for (int row : {0, 1, 2, 3})
        f.click(row, Qt::ControlModifier);
    QTRY_COMPARE(f.combo.getEditText(), QStringLiteral("a,b,c"));
}

void tst_ComboBoxWgt::openingPreselectsNamedParts()
{
    MultiCombo f({"alpha", "beta", "gamma", "delta"});
    QVERIFY(zel::test::waitForWindowExposed(&f.combo));
    // The parts are out of row order, one has a space before it and zeta is no item, so the checks
    // below cover order, trimming and unknown names together.
    f.combo.setEditText(QStringLiteral("delta, zeta,beta"));
    // Waiting here also lets the delayed display update finish before the spy starts to count.
    QTRY_COMPARE(f.combo.lineEdit()->text(), QStringLiteral("delta, zeta,beta"));
    QSignalSpy changed(&f.combo, &ComboBoxWgt::selectionChanged);

    f.combo.showPopup();
    QTRY_VERIFY(f.popupVisible());
    QList<int> rows;
    for (const QModelIndex& index : f.view()->selectionModel()->selectedIndexes())
        rows << index.row();
    // selectedIndexes() promises no order, so the rows are sorted before they are compared.
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, (QList<int>{1, 3}));
    QCOMPARE(changed.count(), 0); // preselecting is no choice

    // Closing without a click keeps the known parts in their order.
    f.combo.hidePopup();
    QVERIFY(!f.popupVisible());
    // The order is that of the text, not of the rows: delta is row 3 and beta is row 1. The
    // unknown zeta and the space are gone.
    QCOMPARE(f.combo.getEditText(), QStringLiteral("delta,beta"));
}

void tst_ComboBoxWgt::singleSelectionClickCommits()
{
    ComboBoxWgt combo;
    combo.addItems({"one", "two", "three"});
    combo.resize(200, 30);
    combo.show();
    QVERIFY(zel::test::waitForWindowExposed(&combo));
    QSignalSpy changed(&combo, &ComboBoxWgt::selectionChanged);

    combo.showPopup();
    QTRY_VERIFY(combo.view()->isVisible());
    const QRect item = combo.view()->visualRect(combo.view()->model()->index(2, 0));
    QTest::mouseMove(combo.view()->viewport(), item.center());
    QTest::mouseClick(combo.view()->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTRY_VERIFY(!combo.view()->isVisible());
    // The committed text must be there as soon as the popup has closed, while the signal is given
    // some event-loop passes to arrive.
    QCOMPARE(combo.getEditText(), QStringLiteral("three"));
    QTRY_VERIFY(changed.count() > 0);
    QCOMPARE(combo.currentText(), QStringLiteral("three"));
}

void tst_ComboBoxWgt::editTextShownOnNextPass()
{
    ComboBoxWgt combo;
    combo.addItems({"one", "two"});
    // The first item added to an empty combo box becomes the current one, so the test starts from
    // index 0.
    QCOMPARE(combo.currentIndex(), 0);

    combo.setEditText(QStringLiteral("two"));
    QCOMPARE(combo.getEditText(), QStringLiteral("two"));
    // The index must still be 0 here because no event has been processed since setEditText(). A
    // call between the two that runs the event loop would break this check; the polling line after
    // it is what lets the index reach 1.
    QCOMPARE(combo.currentIndex(), 0);
    QTRY_COMPARE(combo.currentIndex(), 1);

    // A text that no item has shows no item rather than a stale one.
    combo.setEditText(QStringLiteral("seven"));
    QTRY_COMPARE(combo.currentIndex(), -1);
}

void tst_ComboBoxWgt::arrowKeysCommit_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<int>("signalCount");

    QTest::newRow("Down") << false << int(Qt::Key_Down) << "two" << 1;
    // Up on the first item leaves the text at "one" and is signalled all the same, whereas Left,
    // which gives the same text, sends nothing.
    QTest::newRow("Up at the top") << false << int(Qt::Key_Up) << "one" << 1;
    QTest::newRow("End moves the shown item") << false << int(Qt::Key_End) << "three" << 1;
    QTest::newRow("Left changes nothing") << false << int(Qt::Key_Left) << "one" << 0;
    QTest::newRow("editable Down") << true << int(Qt::Key_Down) << "two" << 1;
    QTest::newRow("editable typing is no choice") << true << int(Qt::Key_X) << "one" << 0;
}

void tst_ComboBoxWgt::arrowKeysCommit()
{
    QFETCH(bool, editable);
    QFETCH(int, key);
    QFETCH(QString, committed);
    QFETCH(int, signalCount);

    ComboBoxWgt combo;
    combo.setEditable(editable);
    combo.addItems({"one", "two", "three"});
    combo.setEditText(QStringLiteral("one"));
    // The shown item has to agree with the committed text before the key is sent, since the arrow
    // keys move on from the shown item.
    QTRY_COMPARE(combo.currentText(), QStringLiteral("one"));
    QSignalSpy changed(&combo, &ComboBoxWgt::selectionChanged);

    QTest::keyClick(&combo, Qt::Key(key));
    // Neither check waits: the commit and its signal have to happen while the key is being
    // handled.
    QCOMPARE(combo.getEditText(), committed);
    QCOMPARE(changed.count(), signalCount);
}

void tst_ComboBoxWgt::wheelScrollsThePanel()
{
    QScrollArea area;
    // The scroll area takes the panel, and the panel takes the combo through its layout, so all of
    // them go with the area.
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* combo = new ComboBoxWgt;
    combo->addItems({"one", "two", "three"});
    layout->addWidget(combo);
    // The spacing makes the panel much taller than the 200-pixel area; otherwise the scroll bar
    // would have no range to move in.
    layout->addSpacing(2000);
    area.setWidget(panel);
    area.resize(200, 200);
    area.show();
    QVERIFY(zel::test::waitForWindowExposed(&area));
    // StrongFocus covers Tab and clicks but not the wheel, so scrolling over the combo cannot pull
    // the focus into it.
    QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);

    turnWheel(combo);
    // The combo has to leave its item alone and let the wheel event through to the scroll area.
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(area.verticalScrollBar()->value() > 0);
}

void tst_ComboBoxWgt::focusByTabAndClick()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* combo = new ComboBoxWgt;
    auto* after = new QLineEdit;
    combo->addItems({"one", "two"});
    // The three pointers differ in type, so they are cast to one for the list. The widgets join
    // the window in this order, which also becomes the Tab order used below.
    for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(combo), static_cast<QWidget*>(after)})
        layout->addWidget(widget);
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    qRegisterMetaType<QFocusEvent*>("QFocusEvent*"); // the spies keep the event pointer
    QSignalSpy gained(combo, &ComboBoxWgt::gainFocus);
    QSignalSpy lost(combo, &ComboBoxWgt::loseFocus);

    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(combo->hasFocus());
    QCOMPARE(gained.count(), 1);
    QTest::keyClick(combo, Qt::Key_Tab);
    QTRY_VERIFY(after->hasFocus());
    QCOMPARE(lost.count(), 1);

    QTest::mouseClick(combo, Qt::LeftButton);
    QTRY_VERIFY(combo->view()->isVisible()); // the click opens the popup
    combo->hidePopup();
    QTRY_VERIFY(combo->hasFocus());
    // Tab gave one gain and the click must add at least one more. Opening and closing the popup
    // can move the focus as well, so the exact number is left open.
    QVERIFY(gained.count() >= 2);
}

void tst_ComboBoxWgt::finishedEdit_data()
{
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<bool>("acceptAnyText");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<bool>("signalled");

    QTest::newRow("item taken") << false << false << "" << "y" << "y" << true;
    // The accepted text is committed as typed, with its space and its order, and not rewritten in
    // item order.
    QTest::newRow("items of a selection taken") << true << false << "" << "y, x" << "y, x" << true;
    QTest::newRow("one choice: a text with a comma is no item") << false << false << "" << "y, x" << "x" << false;
    QTest::newRow("text that is no item refused") << false << false << "" << "z" << "x" << false;
    QTest::newRow("selection with an unknown part refused") << true << false << "" << "y,z" << "x" << false;
    QTest::newRow("any text taken") << false << true << "" << "z" << "z" << true;
    QTest::newRow("acceptable text taken") << false << true << "[0-9]{3}" << "123" << "123" << true;
    // A signal does not mean that the text was taken. With acceptAnyText set, a text refused by
    // the pattern falls back to x and is still signalled; a text refused because it is no item
    // falls back silently.
    QTest::newRow("intermediate text refused") << false << true << "[0-9]{3}" << "12" << "x" << true;
    QTest::newRow("invalid text refused") << false << true << "[0-9]{3}" << "12a" << "x" << true;
    QTest::newRow("pattern matches the whole text") << false << true << "[0-9]{3}" << "1234" << "x" << true;
    QTest::newRow("pattern is case-sensitive") << false << true << "[a-z]+" << "ABC" << "x" << true;
}

// Typing is free; only the finished text (Return) is checked.
void tst_ComboBoxWgt::finishedEdit()
{
    QFETCH(bool, multiSelect);
    QFETCH(bool, acceptAnyText);
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, committed);
    QFETCH(bool, signalled);

    QWidget window;
    auto* combo = new ValidatedComboBoxWgt(&window);
    // By default, Return in an editable QComboBox adds the text to the list. That would turn a
    // refused text such as z into an item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditable(true);
    combo->setMultiSelect(multiSelect);
    combo->setAcceptAnyText(acceptAnyText);
    QRegularExpressionValidator validator{QRegularExpression(pattern)};
    // An empty pattern stands for no validator at all, not for one that matches only empty text.
    if (!pattern.isEmpty())
        combo->setTextValidator(&validator);
    combo->addItems({"x", "y"});
    combo->setEditText(QStringLiteral("x"));
    QTRY_COMPARE(combo->lineEdit()->text(), QStringLiteral("x"));
    QSignalSpy changed(combo, &ComboBoxWgt::selectionChanged);

    // With everything selected, the first key replaces the x; otherwise the typed text would be
    // added to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, typed); // the combo hands keys to its text field
    // Even a text that will be refused has to stand in the field unchanged until Return.
    QCOMPARE(combo->lineEdit()->text(), typed);
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(combo->getEditText(), committed);
    // For a refused z the field has to go back from z to x, and it may do so a little later than
    // the commit.
    QTRY_COMPARE(combo->lineEdit()->text(), committed);
    QCOMPARE(changed.count() > 0, signalled);
}

// A Q_OBJECT class defined in a source file needs its generated moc code included after it, as
// done below.
ZEL_TEST_MAIN(tst_ComboBoxWgt)
#include "tst_ComboBoxWgt.moc"
