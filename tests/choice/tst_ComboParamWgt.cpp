/*
 * Drives a parameter row from both sides, by calls that set lists and values and by real clicks
 * and keys, and checks that the shown text, the reported value and the state line agree. Each test
 * puts a fresh widget into a Row, which shows it in its own window and records its value and state
 * signals. Tests that count signals first let the set-up settle and clear the spies, then act.
 * Value and state are mostly compared at once, while text in the combo is mostly polled, since it
 * may follow on a later event-loop pass. The store made in initTestCase is shared by all tests.
 */
#include "TestMain.h"

// The combo parameter row through real key and mouse events: value and pair
// lists, the values it reports (and never invents), multiple selection,
// typing with and without a pattern, picking colour and relayed signals.
#include "../params/ParamFixtures.h"
#include "ModalAnswerer.h"

#include <zel/ComboParamWgt.h>
#include <zel/ComboParamWgtData.h>
#include <zel/ValidatedComboBoxWgt.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Pairs = QList<std::pair<QString, QString>>;

class tst_ComboParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pairChosenInPopupReportsActualValue();
    void firstEntryIsTheDefault_data();
    void firstEntryIsTheDefault();
    void repeatedListChangesNothing();
    void valueNoChoiceHasShowsNothing_data();
    void valueNoChoiceHasShowsNothing();
    void editableTakesUnknownValueAsChoice();
    void newListWithoutShownChoiceShowsNothing();
    void otherListFormTakesEffect_data();
    void otherListFormTakesEffect();
    void multipleSelection();
    void multipleSelectionRefusesPairs();
    void singleChoiceHoldingTheSeparatorIsTakenWhole();
    void multipleSelectionCannotChooseAChoiceHoldingTheSeparator();
    void editableTyping();
    void validatedTyping_data();
    void validatedTyping();
    void arrowKeyChoiceReachesTheEditor();
    void hiddenChoiceShownAgainBySetValue();
    void pickingPaintsTheTextField();
    void relayedSignals();

private:
    // Lives from before the first test until after the last, so tests must not rely on finding it
    // fresh.
    std::unique_ptr<TestStore> m_store;
};

namespace {

// A shown row in a window, with spies on what it reports.
struct Row
{
    // Takes over the widget: adding it to the layout makes it a child of the window, which deletes
    // it together with the Row. Callers pass a newly made widget and do not delete it.
    explicit Row(ComboParamWgt* widget)
        : w(widget)
        , values(w, qOverload<const QString&>(&ParamWgt::valueChanged))
        , states(w, &ParamWgt::stateChanged)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(w);
        window.resize(300, 60);
        window.show();
    }

    ValidatedComboBoxWgt* combo() const { return w->findChild<ValidatedComboBoxWgt*>(); }
    // The marker keeps "nothing was reported" apart from "an empty value was reported", which
    // several tests need to tell apart.
    QString lastValue() const { return values.isEmpty() ? QStringLiteral("<none>") : values.last().at(0).toString(); }
    QStringList shownChoices() const
    {
        // Reads the rows as the combo holds them, so a selection row or an added value is
        // included. getValueList() gives actual values instead and leaves the selection row out.
        QStringList texts;
        for (int row = 0; row < combo()->count(); ++row)
            texts << combo()->itemText(row);
        return texts;
    }
    void clickItem(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QAbstractItemView* view = combo()->view();
        const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
        // A plain click is preceded by a pointer move onto the row, as with a real mouse;
        // relayedSignals expects the highlight to be reported along with the choice. Clicks with a
        // modifier go without the move.
        if (modifiers == Qt::NoModifier)
            QTest::mouseMove(view->viewport(), centre);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, centre);
    }
    // Keys go to the focused combo, which hands them to its text field.
    void type(const QString& text) const
    {
        // Selecting the old text first makes the typed keys replace it instead of being added to
        // it.
        combo()->lineEdit()->selectAll();
        QTest::keyClicks(combo(), text);
        QTest::keyClick(combo(), Qt::Key_Return);
    }
    void clearSpies()
    {
        values.clear();
        states.clear();
    }

    QWidget window;
    // Must stay declared before the spies: members are built in declaration order, and the spies
    // connect to this pointer. On destruction the spies go first, then the window deletes the
    // widget.
    ComboParamWgt* w;
    QSignalSpy values;
    QSignalSpy states;
};

ComboParamWgt* plainRow(bool editable = false)
{
    // The label begins the state line, as in "Colour = 2", and together with the path it forms the
    // name "/PART:a/Colour" seen in pickingPaintsTheTextField.
    return new ComboParamWgt(false, nullptr, "Colour", QStringLiteral("/PART:a"), editable);
}

ComboParamWgt* multiRow(bool editable = false)
{
    // The leading true makes this a multiple-selection row, whose value is a comma-separated list
    // such as "a,c".
    return new ComboParamWgt(true, false, nullptr, "Parts", QStringLiteral("/PART:a"), editable, QString());
}

// The first of each pair is the text shown, the second the actual value that is reported and
// written to the state line.
const Pairs c_colours{{"Red", "1"}, {"Green", "2"}, {"Blue", "3"}};

} // namespace

void tst_ComboParamWgt::initTestCase()
{
    m_store = std::make_unique<TestStore>();
}

void tst_ComboParamWgt::cleanupTestCase()
{
    // Released here and not left to the destructor of the test object, which runs later.
    m_store.reset();
}

void tst_ComboParamWgt::pairChosenInPopupReportsActualValue()
{
    Row f(plainRow());
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    f.w->setValuePairList(c_colours);
    // Values are set by their actual form: "2" selects the pair shown as "Green", and the state
    // line carries "2", not the colour name.
    f.w->setValue(QStringLiteral("2"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("Green"));
    QCOMPARE(f.w->getDisplayValue(), QStringLiteral("Green"));
    QCOMPARE(f.w->getState(), QStringLiteral("Colour = 2\n"));
    QCOMPARE(f.w->getValueList(), (QStringList{"1", "2", "3"}));
    // From here on the spies hold just what the click causes, which makes the count of one state
    // line below meaningful.
    f.clearSpies();

    f.combo()->showPopup();
    QTRY_VERIFY(f.combo()->view()->isVisible());
    f.clickItem(0);
    QTRY_VERIFY(!f.combo()->view()->isVisible());
    QTRY_COMPARE(f.lastValue(), QStringLiteral("1"));
    QCOMPARE(f.w->getState(), QStringLiteral("Colour = 1\n"));
    // One choice must give exactly one state line; a second one would repeat the same command.
    QCOMPARE(f.states.count(), 1);
    QCOMPARE(f.states.last().at(0).toString(), QStringLiteral("Colour = 1\n"));
    QCOMPARE(f.combo()->currentText(), QStringLiteral("Red"));
}

void tst_ComboParamWgt::firstEntryIsTheDefault_data()
{
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<bool>("allowBlank");
    QTest::addColumn<QString>("display");
    QTest::newRow("first entry") << false << false << "a";
    // With blank allowed the row starts empty although the list has entries; otherwise the first
    // entry "a" becomes the value without being set.
    QTest::newRow("blank allowed") << false << true << "";
    QTest::newRow("multiple selection: first entry") << true << false << "a";
    QTest::newRow("multiple selection: blank allowed") << true << true << "";
}

void tst_ComboParamWgt::firstEntryIsTheDefault()
{
    QFETCH(bool, multiSelect);
    QFETCH(bool, allowBlank);
    QFETCH(QString, display);

    Row f(multiSelect ? multiRow() : plainRow());
    // Set before the list arrives, so that the flag is already in force when the row picks its
    // initial value.
    f.w->setAllowBlankInitialValue(allowBlank);
    f.w->setValueList({"a", "b"});
    QCOMPARE(f.w->getDisplayValue(), display);
    QCOMPARE(f.w->getValue(), display);
    QTRY_COMPARE(f.combo()->currentText(), display);
}

void tst_ComboParamWgt::repeatedListChangesNothing()
{
    Row f(plainRow());
    f.w->setValuePairList(c_colours);
    f.w->setValue(QStringLiteral("3"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("Blue"));
    // A reset would show that the rows were rebuilt, even if the same choices and value came out
    // of it.
    QSignalSpy reset(f.combo()->model(), &QAbstractItemModel::modelReset);
    f.clearSpies();

    f.w->setValuePairList(c_colours);
    // An empty list is ignored by the row and the pairs stay. ComboParamWgtData::setValueList({})
    // on its own empties the model, so the two layers differ here.
    f.w->setValueList({});
    // Lets one event-loop pass run, so that a queued signal would arrive before the counts are
    // compared with zero.
    QTest::qWait(0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(f.values.count(), 0);
    QCOMPARE(f.w->getValue(), QStringLiteral("3"));

    f.w->setValueList({"x", "3"}); // a different list does take effect
    QCOMPARE(f.shownChoices(), (QStringList{"x", "3"}));
    // The value survives the change of list because "3" is offered by the new list too, now as its
    // own display text.
    QCOMPARE(f.w->getValue(), QStringLiteral("3"));
}

void tst_ComboParamWgt::valueNoChoiceHasShowsNothing_data()
{
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<bool>("allowBlank");
    QTest::addColumn<QString>("value");

    QTest::newRow("unknown value") << false << false << "7";
    QTest::newRow("unknown value, blank allowed") << false << true << "7";
    QTest::newRow("empty value") << false << false << "";
    // One unknown part voids the whole selection: "1,7" gives an empty value, not "1". The model's
    // own mapping would merely drop the missing part.
    QTest::newRow("selection with an unknown part") << true << false << "1,7";
    QTest::newRow("unknown single value in a selection row") << true << false << "7";
}

// A fixed list that cannot show the engine's value shows no choice and
// writes no line, instead of announcing the previous choice again.
void tst_ComboParamWgt::valueNoChoiceHasShowsNothing()
{
    QFETCH(bool, multiSelect);
    QFETCH(bool, allowBlank);
    QFETCH(QString, value);

    Row f(multiSelect ? multiRow() : plainRow());
    f.w->setAllowBlankInitialValue(allowBlank);
    f.w->setValueList({"1", "2", "3"});
    // A known value is put in first, so that the test can tell an emptied row from one still
    // holding the previous choice "2".
    f.w->setValue(QStringLiteral("2"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("2"));
    f.clearSpies();

    f.w->setValue(value);
    QCOMPARE(f.w->getValue(), QString());
    QCOMPARE(f.w->getState(), QString());
    QTRY_COMPARE(f.combo()->currentText(), QString());
    // The loop below would pass on an empty spy, so this makes sure that the change to no value
    // was reported at all.
    QVERIFY(!f.values.isEmpty());
    for (const QList<QVariant>& emitted : qAsConst(f.values))
        QCOMPARE(emitted.at(0).toString(), QString());
    // The refused value must not have slipped into the list as a new choice.
    QCOMPARE(f.shownChoices(), (QStringList{"1", "2", "3"}));
}

void tst_ComboParamWgt::editableTakesUnknownValueAsChoice()
{
    Row f(plainRow(true));
    f.w->setValueList({"1", "2"});
    f.w->setValue(QStringLiteral("7"));
    // An editable row accepts "7" although the list lacks it and puts it on top, giving "7", "1",
    // "2". The same call on a fixed list leaves the row blank.
    QCOMPARE(f.lastValue(), QStringLiteral("7"));
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("7"));
    QCOMPARE(f.shownChoices(), (QStringList{"7", "1", "2"}));
    QCOMPARE(f.w->getState(), QStringLiteral("Colour = 7\n"));
}

void tst_ComboParamWgt::newListWithoutShownChoiceShowsNothing()
{
    Row f(plainRow());
    f.w->setValueList({"a", "b"});
    f.w->setValue(QStringLiteral("b"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("b"));

    f.w->setValueList({"a", "c"});
    // The row does not fall back to the first entry "a" when "b" disappears: it has a value from
    // setValue, and replacing that by a default would report something nobody chose.
    QCOMPARE(f.w->getValue(), QString());
    QTRY_COMPARE(f.combo()->currentIndex(), -1);

    // The engine's value comes back once a list offers it again.
    f.w->setValueList({"a", "b", "c"});
    // The row remembers "b" while it cannot show it, so no second setValue is needed once the list
    // holds it again.
    QCOMPARE(f.w->getValue(), QStringLiteral("b"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("b"));
}

void tst_ComboParamWgt::otherListFormTakesEffect_data()
{
    QTest::addColumn<bool>("valuesFirst");
    QTest::newRow("values, pairs, values") << true;
    QTest::newRow("pairs, values, pairs") << false;
}

void tst_ComboParamWgt::otherListFormTakesEffect()
{
    // Chooses which form of list comes first and, as the forms alternate, also which one comes
    // last and must win.
    QFETCH(bool, valuesFirst);
    const QStringList values{"x", "y"};
    const QStringList valueChoices = values;
    const QStringList pairChoices{"Red", "Green", "Blue"};

    Row f(plainRow());
    auto apply = [&](bool valueForm) {
        if (valueForm)
            f.w->setValueList(values);
        else
            f.w->setValuePairList(c_colours);
    };
    apply(valuesFirst);
    apply(!valuesFirst);
    // This passes the very list of the first call. It must still take effect, so the check for
    // repeated lists has to notice that the other form was set in between.
    apply(valuesFirst);
    QCOMPARE(f.shownChoices(), valuesFirst ? valueChoices : pairChoices);
    // Shown texts and actual values differ for pairs: the combo lists "Red", "Green", "Blue" while
    // the value list is "1", "2", "3".
    QCOMPARE(f.w->getValueList(), (valuesFirst ? values : QStringList{"1", "2", "3"}));
}

void tst_ComboParamWgt::multipleSelection()
{
    Row f(multiRow());
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    f.w->setValueList({"a", "b", "c"});
    f.w->setValue(QStringLiteral("a, c"));
    // Blanks next to the separator are dropped, so the engine's "a, c" becomes "a,c" in the
    // display, the value and the text field.
    QCOMPARE(f.w->getDisplayValue(), QStringLiteral("a,c"));
    QCOMPARE(f.w->getValue(), QStringLiteral("a,c"));
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("a,c"));
    QCOMPARE(f.w->getValueList(), (QStringList{"a", "b", "c"})); // the composite row is no choice
    f.clearSpies();

    f.combo()->showPopup();
    QTRY_VERIFY(f.combo()->view()->isVisible());
    // Looked up by text and not by a fixed number, because the row for the selection "a,c" on top
    // shifts the single choices down.
    const int rowOfB = f.shownChoices().indexOf(QStringLiteral("b"));
    f.clickItem(rowOfB, Qt::ControlModifier);
    QVERIFY(f.combo()->view()->isVisible());
    // The new item is appended in the order of clicking, not sorted into list order: "a,c" plus
    // "b" gives "a,c,b".
    QTRY_COMPARE(f.lastValue(), QStringLiteral("a,c,b"));
    // Checked a second time after the value was reported, since taking over the new selection must
    // leave the popup open as well.
    QVERIFY(f.combo()->view()->isVisible());
    QCOMPARE(f.w->getState(), QStringLiteral("Parts = a,c,b\n"));
    QVERIFY(!f.states.isEmpty());
}

void tst_ComboParamWgt::multipleSelectionRefusesPairs()
{
    Row f(multiRow());
    f.w->setValueList({"a", "b"});
    f.w->setValue(QStringLiteral("b"));
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("b"));
    // Gives queued signals from the set-up a pass to arrive, so that they are cleared here and not
    // counted against the refused call.
    QTest::qWait(0);
    f.clearSpies();

    QString text;
    // Has to exist before setValuePairList is called, as that call opens a modal box and does not
    // return until the box is closed.
    ModalAnswerer answer(QString(), [&text](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // A failing check in here leaves just the lambda, not the test function, so the button
        // would stay unpressed.
        QVERIFY(box);
        text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Ok)->click();
    });
    f.w->setValuePairList(c_colours);
    // Without this the checks inside the lambda could be skipped unnoticed if no box appeared.
    QVERIFY(answer.answered());
    QCOMPARE(answer.windowTitle(), QStringLiteral("Error"));
    QCOMPARE(answer.parentSeen(), f.w);
    QCOMPARE(text, QStringLiteral("ValuePair mechanism is not implemented for MultiSelect.\nAction ignored!"));
    // The refused pairs leave the list, the value and the spies untouched.
    QCOMPARE(f.shownChoices(), (QStringList{"a", "b"}));
    QCOMPARE(f.w->getValue(), QStringLiteral("b"));
    QCOMPARE(f.values.count(), 0);

    // A refused call must not block later ones: a plain value list is still taken afterwards.
    f.w->setValueList({"c", "d"});
    QCOMPARE(f.shownChoices(), (QStringList{"c", "d"}));
}

// Choices "u", "v" and "u, v": "u, v" clicked in the popup is the row's value
// and state line whole, and the engine's value "u, v" shows it again.
void tst_ComboParamWgt::singleChoiceHoldingTheSeparatorIsTakenWhole()
{
    Row f(plainRow());
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    f.w->setValueList({"u", "v", "u, v"});
    f.w->setValue(QStringLiteral("u"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("u"));
    f.clearSpies();

    f.combo()->showPopup();
    QTRY_VERIFY(f.combo()->view()->isVisible());
    f.clickItem(f.shownChoices().indexOf(QStringLiteral("u, v")));
    QTRY_VERIFY(!f.combo()->view()->isVisible());
    // In a single selection the comma has no meaning, so the value keeps its blank and is not
    // split into "u" and "v".
    QTRY_COMPARE(f.lastValue(), QStringLiteral("u, v"));
    QCOMPARE(f.w->getState(), QStringLiteral("Colour = u, v\n"));
    QCOMPARE(f.states.last().at(0).toString(), QStringLiteral("Colour = u, v\n"));
    QCOMPARE(f.shownChoices(), (QStringList{"u", "v", "u, v"})); // no row made of its parts

    // Moves the row away from "u, v" first, so that setting it again is a real change and not a
    // repeat of the clicked value.
    f.w->setValue(QStringLiteral("v"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("v"));
    f.w->setValue(QStringLiteral("u, v"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("u, v"));
    QCOMPARE(f.w->getValue(), QStringLiteral("u, v"));
    QCOMPARE(f.w->getValueList(), (QStringList{"u", "v", "u, v"}));
}

// The same choices in a multiple selection, whose value is a list: "u, v"
// cannot be one of its items, so its row is greyed with the reason as its
// tool tip and a Ctrl+click does not select it; "u" and "v" chosen are the
// list "u,v", which the engine's "u, v" shows again.
void tst_ComboParamWgt::multipleSelectionCannotChooseAChoiceHoldingTheSeparator()
{
    Row f(multiRow());
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    f.w->setValueList({"u", "v", "u, v"});
    f.w->setValue(QStringLiteral("u"));
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("u"));
    QTest::qWait(0);
    f.clearSpies();

    f.combo()->showPopup();
    QAbstractItemView* view = f.combo()->view();
    QTRY_VERIFY(view->isVisible());
    const int rowOfBoth = f.shownChoices().indexOf(QStringLiteral("u, v"));
    // Persistent because the row is checked again after "u" and "v" are selected: the inserted
    // selection row moves it from 2 to 3, and a plain QModelIndex would then point at "v".
    const QPersistentModelIndex both = view->model()->index(rowOfBoth, 0); // a selection row goes on top
    QVERIFY(!(both.flags() & Qt::ItemIsEnabled));
    QVERIFY(!(both.flags() & Qt::ItemIsSelectable));
    QCOMPARE(both.data(Qt::ToolTipRole).toString(),
             QStringLiteral("The choice \"u, v\" holds \",\", which separates the items of its list in a KSL "
                            "command: it would be read as more than one."));
    // A row that is neither enabled nor selectable must ignore the click, leaving "u" as the
    // selection.
    f.clickItem(rowOfBoth, Qt::ControlModifier);
    QVERIFY(!view->selectionModel()->isSelected(both));
    f.clickItem(f.shownChoices().indexOf(QStringLiteral("v")), Qt::ControlModifier);
    // Had the refused row been taken as well, its text would appear in this list; just "u" and "v"
    // are in it.
    QTRY_COMPARE(f.lastValue(), QStringLiteral("u,v"));
    QVERIFY(!view->selectionModel()->isSelected(both));
    QCOMPARE(f.w->getState(), QStringLiteral("Parts = u,v\n"));

    f.w->setValue(QStringLiteral("v"));
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("v"));
    f.w->setValue(QStringLiteral("u, v"));
    // The field shows "u,v" without the blank, which tells the list of two items from the refused
    // choice "u, v".
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("u,v"));
    QCOMPARE(f.w->getValue(), QStringLiteral("u,v"));
    QCOMPARE(f.w->getValueList(), (QStringList{"u", "v", "u, v"})); // the selection's row is no choice
}

void tst_ComboParamWgt::editableTyping()
{
    Row f(plainRow(true));
    // Typing needs the active window and not merely a visible one, as keyboard focus is checked
    // below.
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.w->setValueList({"a", "b"});
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("a"));
    f.w->setFocus();
    // Focus given to the row has to arrive at its combo, which receives the typed keys.
    QTRY_VERIFY(f.combo()->hasFocus());
    QSignalSpy typed(f.w, &ComboParamWgt::textChanged);
    f.clearSpies();

    f.type(QStringLiteral("new"));
    // Three letters give three signals: neither selecting the old text nor pressing Return counts
    // as typing.
    QCOMPARE(typed.count(), 3);
    QCOMPARE(typed.last().at(0).toString(), QStringLiteral("new"));
    QCOMPARE(f.w->getValue(), QStringLiteral("new"));
    QCOMPARE(f.lastValue(), QStringLiteral("new"));
    QCOMPARE(f.states.last().at(0).toString(), QStringLiteral("Colour = new\n"));
    // Finished text that the list lacks becomes a choice on top, just as a value from setValue
    // does in editableTakesUnknownValueAsChoice.
    QCOMPARE(f.shownChoices(), (QStringList{"new", "a", "b"}));

    // Setting a value does not count as typing.
    typed.clear();
    f.w->setValue(QStringLiteral("b"));
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("b"));
    QCOMPARE(typed.count(), 0);
}

void tst_ComboParamWgt::validatedTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");

    QTest::newRow("acceptable") << "123" << "123";
    // The pattern asks for exactly three digits, so "12" is a possible beginning but no value, and
    // Return brings back "100".
    QTest::newRow("intermediate: too short") << "12" << "100";
    QTest::newRow("intermediate: empty") << "" << "100";
    QTest::newRow("invalid: a letter") << "12a" << "100";
    // The text is refused as a whole and not cut to its acceptable beginning: "1234" ends as
    // "100", not as "123".
    QTest::newRow("invalid: too long") << "1234" << "100";
}

void tst_ComboParamWgt::validatedTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, value);

    // The last argument is the pattern the typed text must match; multiRow passes an empty one
    // there.
    Row f(new ComboParamWgt(false, false, nullptr, "Count", QString(), true, QStringLiteral("[0-9]{3}")));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.w->setValueList({"100", "200"});
    f.w->setValue(QStringLiteral("100"));
    QTRY_COMPARE(f.combo()->lineEdit()->text(), QStringLiteral("100"));
    f.w->setFocus();
    QTRY_VERIFY(f.combo()->hasFocus());

    f.type(typed);
    QCOMPARE(f.w->getValue(), value);
    // The field must return to the accepted value too, or it would show text that the row does not
    // report.
    QTRY_COMPARE(f.combo()->lineEdit()->text(), value);
    QCOMPARE(f.w->getState(), QStringLiteral("Count = %1\n").arg(value));
}

void tst_ComboParamWgt::arrowKeyChoiceReachesTheEditor()
{
    Row f(plainRow());
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.w->setValuePairList(c_colours);
    f.w->setValue(QStringLiteral("1"));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("Red"));
    f.w->setFocus();
    QTRY_VERIFY(f.combo()->hasFocus());
    f.clearSpies();

    QTest::keyClick(f.combo(), Qt::Key_Down);
    // One step down from "Red" selects "Green" and reports its actual value "2" during the key
    // press, without a further event-loop pass.
    QCOMPARE(f.lastValue(), QStringLiteral("2"));
    QCOMPARE(f.states.count(), 1);
    QCOMPARE(f.states.last().at(0).toString(), QStringLiteral("Colour = 2\n"));
}

void tst_ComboParamWgt::hiddenChoiceShownAgainBySetValue()
{
    Row f(plainRow());
    f.w->setValuePairList(c_colours);
    // Hiding goes by the actual value: "2" takes "Green" out of both the shown choices and the
    // value list.
    f.w->hideActualValue(QStringLiteral("2"));
    QCOMPARE(f.shownChoices(), (QStringList{"Red", "Blue"}));
    QCOMPARE(f.w->getValueList(), (QStringList{"1", "3"}));

    f.w->setValue(QStringLiteral("2"));
    // The hidden choice returns to its own place between "Red" and "Blue" and is not added on top
    // like an unknown value, so its row was kept while hidden.
    QCOMPARE(f.shownChoices(), (QStringList{"Red", "Green", "Blue"}));
    QTRY_COMPARE(f.combo()->currentText(), QStringLiteral("Green"));

    f.w->hideActualValue(QStringLiteral("3"));
    f.w->showActualValue(QStringLiteral("3"));
    QCOMPARE(f.w->getValueList(), (QStringList{"1", "2", "3"}));
}

void tst_ComboParamWgt::pickingPaintsTheTextField()
{
    TestWindow window;
    auto* handler = new RecordingPickHandler; // the window owns it
    window.setPickHandler(handler);
    Row f(plainRow(true));
    // Remembered and not written as a constant, since the usual background depends on the style
    // and platform.
    const QColor normal = f.combo()->lineEdit()->palette().color(QPalette::Base);

    ParamWgt* row = f.w; // picking is switched through the framework's interface
    row->setPicking(true);
    QCOMPARE(f.combo()->lineEdit()->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 170));
    // Both colour groups are checked because the field must stay marked when its window is not the
    // active one, as happens while something is picked elsewhere.
    QCOMPARE(f.combo()->lineEdit()->palette().color(QPalette::Inactive, QPalette::Base), QColor(255, 255, 170));
    row->setPicking(false);
    QCOMPARE(f.combo()->lineEdit()->palette().color(QPalette::Base), normal);
    // Each switch makes two calls, and it is the notify entry that tells on (1) from off (0);
    // "active 1" comes both times.
    QCOMPARE(handler->calls,
             (QStringList{"active 1", "notify /PART:a/Colour 1", "active 1", "notify /PART:a/Colour 0"}));
}

void tst_ComboParamWgt::relayedSignals()
{
    Row f(new ComboParamWgt(false, true, nullptr, "Colour", QString(), false, QString()));
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.w->setValuePairList(c_colours);
    QSignalSpy gained(f.w, &ComboParamWgt::gainedFocus);
    QSignalSpy lost(f.w, &ComboParamWgt::lostFocus);
    QSignalSpy aboutToShow(f.w, &ComboParamWgt::aboutToShowPopup);
    QSignalSpy activated(f.w, &ComboParamWgt::activated);
    QSignalSpy highlighted(f.w, &ComboParamWgt::highlightItem);

    auto* button = f.w->findChild<QPushButton*>();
    QVERIFY(button);
    // A button that took focus would stand in the tab order, and Backtab from the extra field
    // could land on it instead of the combo.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);

    auto* other = new QLineEdit(&f.window);
    f.window.layout()->addWidget(other);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Activating the window and moving focus to the extra field may already have reported focus
    // changes, so counting starts here.
    gained.clear();
    lost.clear();
    QTest::keyClick(other, Qt::Key_Backtab);
    QTRY_COMPARE(gained.count(), 1);
    QTest::keyClick(f.combo(), Qt::Key_Tab);
    QTRY_COMPARE(lost.count(), 1);

    f.combo()->showPopup();
    // Not polled: the signal has to be sent within showPopup itself, so that a listener can still
    // act before the list is used.
    QCOMPARE(aboutToShow.count(), 1);
    QTRY_VERIFY(f.combo()->view()->isVisible());
    f.clickItem(2);
    QTRY_COMPARE(activated.count(), 1);
    QVERIFY(!highlighted.isEmpty());
    // The highlight reports the displayed text "Blue", whereas the value reported for the same
    // click is the actual "3".
    QCOMPARE(highlighted.last().at(0).toString(), QStringLiteral("Blue"));
    QTRY_COMPARE(f.lastValue(), QStringLiteral("3"));
}

ZEL_TEST_MAIN(tst_ComboParamWgt)
#include "tst_ComboParamWgt.moc"
