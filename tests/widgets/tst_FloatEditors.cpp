/*
 * Tests line editors for single numbers, for numbers passed through a power law and for lists with
 * repeats, along with a display that asks to be edited. A number enters as typed text, by
 * setValue() or from a slider; Return, Tab or the pointer leaving may then complete the edit, and
 * the tests check which signals each path sends and how often. Interactive tests place the editor
 * between two plain line edits so that focus can come and go, and the window must be active before
 * the editor is given focus. The default locale is shared by the whole process and is reset before
 * each test.
 */
#include "TestMain.h"

#include <zel/FloatListEditor.h>
#include <zel/FloatValueEditor.h>
#include <zel/FloatValuePowEditor.h>
#include <zel/LineDisplayWgt.h>
#include <zel/PositionedSlider.h>

#include "ScopedLocale.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QValidator>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Negated, this is also the lowest float. numeric_limits<float>::min() would be the smallest
// positive normal value instead.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// Opens the slider mapping to the test.
class MappedEditor : public FloatValueEditor
{
public:
    // The two false arguments make the text start at the minimum instead of blank, and leave
    // values outside the range unclipped.
    MappedEditor()
        : FloatValueEditor(nullptr, "editor", false, false)
    {
    }
    using FloatValueEditorBase::getSliderFloatVal;
    using FloatValueEditorBase::getSliderIntVal;
};

// An active window holding an editor between two plain line edits, and the
// editor's slider anchored to it.
template<typename Editor>
struct EditorWindow
{
    // This has to stay the first member: the widgets below are created with it as their parent in
    // declaration order, and its destructor deletes them.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    Editor* editor;
    QLineEdit* after = new QLineEdit(&window);
    PositionedSlider* slider = new PositionedSlider(&window, "slider");

    // Takes over the editor: once setParent() has run, the window deletes it, so the caller must
    // not.
    explicit EditorWindow(Editor* e)
        : editor(e)
    {
        editor->setParent(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(editor);
        layout->addWidget(after);
        // The editor joins the window after both line edits, so the default Tab order would not
        // lead from before through editor to after.
        QWidget::setTabOrder(before, editor);
        QWidget::setTabOrder(editor, after);
        slider->setAnchorWidget(editor);
        // A child hidden explicitly stays hidden when its window is shown, so the slider can wait
        // until the editor has the focus.
        slider->hide();
        editor->setSliderWidget(slider);
        window.resize(240, 160);
    }

    // Widgets get keyboard focus only in an active window, so tests call this, and check the
    // result, ahead of focusEditor().
    bool activate()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    // Uses a real click, near the left edge at half height, and then polls, because the focus may
    // arrive only after some events.
    bool focusEditor()
    {
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(5, editor->height() / 2));
        return zel::test::waitFor([this] { return editor->hasFocus(); });
    }
};

// The editor comes back without a parent. The tests pass it straight to an EditorWindow, which
// becomes its owner.
FloatValueEditor* plainEditor(float min, float max, bool clip)
{
    auto* editor = new FloatValueEditor(nullptr, "value", false, clip);
    editor->setMinValue(min);
    editor->setMaxValue(max);
    return editor;
}

} // namespace

class tst_FloatEditors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newEditorShowsMinimum();
    void valueTextsAreReadInAnyLocale();
    void sliderMapping_data();
    void sliderMapping();
    void unlimitedRangeKeepsSliderOff();
    void returnCompletesOnceForAChange();
    void focusOutClipsToRange();
    void backTabReportsBeforeFocusOut();
    void leaveCompletesOnlyWhenSignificant();
    void sliderFollowsTypingAndGivesFocusBack();
    void powerLaw_data();
    void powerLaw();
    void powerSliderIsLinearInValue();
    void listRoundTrip_data();
    void listRoundTrip();
    void typedListExpands_data();
    void typedListExpands();
    void displayAsksForEditorOnce();
};

// Qt Test calls this before every test and every data row. A failed check returns from a test at
// once, so a test that set German might never reach its own reset.
void tst_FloatEditors::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_FloatEditors::newEditorShowsMinimum()
{
    FloatValueEditor editor(nullptr, "value", false, true);
    QCOMPARE(editor.text(), QStringLiteral("0"));
    QCOMPARE(editor.objectName(), QStringLiteral("value"));
    // An invalid size hint states no preferred size and leaves the size to the layout.
    QCOMPARE(editor.sizeHint(), QSize(-1, -1));
    QVERIFY(!editor.isLeaveEventSignificant());
    // The validator is looked up by its object name, so that name is part of what is tested.
    QVERIFY(editor.findChild<QValidator*>(QStringLiteral("validator")));

    // With the third argument true the editor starts empty instead of showing the minimum.
    FloatValueEditor blank(nullptr, "blank", true, true);
    QVERIFY(blank.text().isEmpty());
    FloatListEditor list(nullptr, "list", false, false);
    QCOMPARE(list.text(), QStringLiteral("0"));
}

void tst_FloatEditors::valueTextsAreReadInAnyLocale()
{
    ScopedLocale german("de_DE.UTF-8");
    if (!german.active())
        QSKIP("de_DE.UTF-8 is not installed");
    // German writes a decimal comma, so reading by locale would refuse or misread 1.5. The editors
    // must use the dot both when reading and when writing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    FloatValueEditor editor(nullptr, "value", false, false);
    QSignalSpy values(&editor, &FloatValueEditorBase::valueChanged);
    // The number is taken from the front of the text and the unit after it is ignored.
    editor.setValue(QStringLiteral("1.5 [m]"));
    QCOMPARE(values.at(0).at(0).toFloat(), 1.5f);
    editor.setValue(2.25f);
    QCOMPARE(editor.text(), QStringLiteral("2.25"));
    QCOMPARE(editor.getValue().toFloat(), 2.25f);

    FloatListEditor list(nullptr, "list", true, false);
    // In a list the comma separates items, so a decimal comma would make the text ambiguous.
    list.setValue(QStringLiteral("0.5, 0.5, 1.25"));
    QCOMPARE(list.text(), QStringLiteral("2*0.5, 1.25"));
    QCOMPARE(list.getValue(), QStringLiteral("0.5, 0.5, 1.25"));
    QLocale::setDefault(QLocale::c());
}

void tst_FloatEditors::sliderMapping_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("typed");
    QTest::addColumn<int>("typedPosition");

    // Each row holds two separate checks: position to value, and typed number to position.
    // Positions run from 0 to 1000, so 500 on 0..1 gives 0.5, and 0.25 gives 250.
    QTest::newRow("unit range") << 0.0f << 1.0f << 500 << 0.5f << 0.25f << 250;
    // The minimum is taken off first: 12.5 lies 2.5 into a range of 10, which is position 250.
    QTest::newRow("shifted range") << 10.0f << 20.0f << 1000 << 20.0f << 12.5f << 250;
    QTest::newRow("truncated toward zero") << 0.0f << 3.0f << 0 << 0.0f << 1.0f << 333;
    // The mapping itself does not clamp, so -1 on a range of 0..1 comes out as -1000.
    QTest::newRow("below the range") << 0.0f << 1.0f << 0 << 0.0f << -1.0f << -1000;
    // A range of zero width must not lead to a division by zero: any position gives the one value,
    // 5, and that value gives position 0.
    QTest::newRow("min equal to max") << 5.0f << 5.0f << 700 << 5.0f << 5.0f << 0;
    // In double the whole float range maps to finite values.
    QTest::newRow("unlimited range, left end") << -kFloatMax << kFloatMax << 0 << -kFloatMax << 0.0f << 500;
    // Maximum minus minimum is twice the largest float, which is infinite in float arithmetic. The
    // ends must still map exactly, and 0 must land in the middle at 500.
    QTest::newRow("unlimited range, right end") << -kFloatMax << kFloatMax << 1000 << kFloatMax << kFloatMax << 1000;
}

void tst_FloatEditors::sliderMapping()
{
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(int, position);
    QFETCH(float, value);
    QFETCH(float, typed);
    QFETCH(int, typedPosition);

    MappedEditor editor;
    // Positions have no meaning until a slider is set, so both directions answer 0.
    QCOMPARE(editor.getSliderFloatVal(position), 0.0f); // no slider yet
    QCOMPARE(editor.getSliderIntVal(typed), 0);
    PositionedSlider slider(nullptr, "slider");
    editor.setSliderWidget(&slider);
    editor.setMinValue(min);
    editor.setMaxValue(max);
    const float mapped = editor.getSliderFloatVal(position);
    QVERIFY(std::isfinite(mapped));
    QCOMPARE(mapped, value);
    QCOMPARE(editor.getSliderIntVal(typed), typedPosition);
}

void tst_FloatEditors::unlimitedRangeKeepsSliderOff()
{
    EditorWindow<FloatValueEditor> w(plainEditor(-kFloatMax, kFloatMax, false));
    QVERIFY(w.activate());
    QVERIFY(!w.slider->isEnabled());
    QVERIFY(w.focusEditor());
    QVERIFY(!w.slider->isVisible());
    // Two different positions are set, so at least one of them is a real change whatever the
    // slider held before. Neither may reach the text.
    w.slider->setValue(0);
    w.slider->setValue(1000);
    QCOMPARE(w.editor->text(), QStringLiteral("0"));

    // An infinite limit keeps the slider off too, even with a finite minimum; the range 0..10 set
    // afterwards turns it on.
    w.editor->setMaxValue(std::numeric_limits<float>::infinity());
    w.editor->setMinValue(0);
    QVERIFY(!w.slider->isEnabled());
    w.editor->setMaxValue(10);
    QVERIFY(w.slider->isEnabled());
}

void tst_FloatEditors::returnCompletesOnceForAChange()
{
    EditorWindow<FloatValueEditor> w(plainEditor(0, 10, true));
    QVERIFY(w.activate());
    QVERIFY(w.focusEditor());
    QSignalSpy values(w.editor, &FloatValueEditorBase::valueChanged);
    QSignalSpy completions(w.editor, &FloatValueEditorBase::editComplete);

    // Ctrl+A selects the old text so that the typed number replaces it.
    QTest::keyClick(w.editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.editor, QStringLiteral("2.5"));
    QTest::keyClick(w.editor, Qt::Key_Return);
    // Three keys were typed but only one value is reported, so typing alone sends no valueChanged.
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toFloat(), 2.5f);
    QCOMPARE(completions.count(), 1);

    // The text has not changed since the last completion, so a second Return completes nothing.
    QTest::keyClick(w.editor, Qt::Key_Return);
    QCOMPARE(completions.count(), 1);
}

void tst_FloatEditors::focusOutClipsToRange()
{
    EditorWindow<FloatValueEditor> w(plainEditor(0, 1, true));
    QVERIFY(w.activate());
    QVERIFY(w.focusEditor());
    QSignalSpy values(w.editor, &FloatValueEditorBase::valueChanged);
    QSignalSpy completions(w.editor, &FloatValueEditorBase::editComplete);

    QTest::keyClick(w.editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.editor, QStringLiteral("2"));
    QCOMPARE(w.editor->text(), QStringLiteral("2"));
    QVERIFY(!w.editor->hasAcceptableInput()); // out of range is only Intermediate

    // No key is refused as it is typed: the whole text is judged when the edit ends.
    QTest::keyClicks(w.editor, QStringLiteral("x"));
    QCOMPARE(w.editor->text(), QStringLiteral("2x"));
    QTest::keyClick(w.editor, Qt::Key_Backspace);
    QCOMPARE(w.editor->text(), QStringLiteral("2"));

    // Tab ends the edit. The 2 lies above the maximum of 1, so the text becomes 1, and 1 is the
    // only value reported.
    QTest::keyClick(w.editor, Qt::Key_Tab);
    QTRY_VERIFY(w.after->hasFocus());
    QCOMPARE(w.editor->text(), QStringLiteral("1"));
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toFloat(), 1.0f);
    QCOMPARE(completions.count(), 1);
}

void tst_FloatEditors::backTabReportsBeforeFocusOut()
{
    EditorWindow<FloatValueEditor> w(plainEditor(0, 10, true));
    QVERIFY(w.activate());
    QVERIFY(w.focusEditor());
    // One list records all three signals, because separate spies would show how often each came
    // but not in which order.
    QStringList order;
    connect(w.editor, &FloatValueEditorBase::backTabbedOut, this, [&order] { order << "backTabbedOut"; });
    connect(w.editor, &LineEditWgt::stringChange, this, [&order] { order << "stringChange"; });
    connect(w.editor, &LineEditWgt::loseFocus, this, [&order] { order << "loseFocus"; });

    QTest::keyClick(w.editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(w.before->hasFocus());
    QCOMPARE(order, QStringList({"backTabbedOut", "stringChange", "loseFocus"}));

    order.clear();
    QVERIFY(w.focusEditor());
    // Tab forward leaves out backTabbedOut and keeps the other two in order. Nothing was typed
    // either time, so stringChange comes from leaving alone.
    QTest::keyClick(w.editor, Qt::Key_Tab);
    QTRY_VERIFY(w.after->hasFocus());
    QCOMPARE(order, QStringList({"stringChange", "loseFocus"}));
}

void tst_FloatEditors::leaveCompletesOnlyWhenSignificant()
{
    EditorWindow<FloatValueEditor> w(plainEditor(0, 10, true));
    QVERIFY(w.activate());
    QSignalSpy completions(w.editor, &FloatValueEditorBase::editComplete);
    // The moves go to the native window so that Qt itself finds the widget under the pointer and
    // sends Enter and Leave. That window exists only once the widget has been shown, so activate()
    // comes first.
    QWindow* window = w.window.windowHandle();
    const QPoint inEditor = w.editor->mapTo(&w.window, w.editor->rect().center());
    const QPoint inAfter = w.after->mapTo(&w.window, w.after->rect().center());

    QTest::mouseMove(window, inEditor);
    QTest::mouseMove(window, inAfter);
    // Waiting until the pointer has reached the other field proves that the editor has been left;
    // without it the count of 0 could be read too early.
    QVERIFY(zel::test::waitFor([&] { return w.after->underMouse(); }));
    QCOMPARE(completions.count(), 0);

    w.editor->setLeaveEventSignificant(true);
    QTest::mouseMove(window, inEditor);
    QVERIFY(zel::test::waitFor([&] { return w.editor->underMouse(); }));
    QTest::mouseMove(window, inAfter);
    // The editor was neither focused nor changed, yet leaving it completes the edit once the flag
    // is set.
    QTRY_COMPARE(completions.count(), 1);
}

void tst_FloatEditors::sliderFollowsTypingAndGivesFocusBack()
{
    EditorWindow<FloatValueEditor> w(plainEditor(0, 10, true));
    QVERIFY(w.activate());
    QVERIFY(w.slider->isEnabled());
    QVERIFY(w.focusEditor());
    QVERIFY(w.slider->isVisible());
    QCOMPARE(w.slider->width(), w.editor->width());
    QCOMPARE(w.slider->height(), 11);
    // The slider's top edge lies 4 pixels above the editor's bottom edge, so the two overlap
    // slightly. Global coordinates make the positions comparable.
    QCOMPARE(w.slider->mapToGlobal(QPoint(0, 0)), w.editor->mapToGlobal(QPoint(0, w.editor->height() - 4)));

    // Typing moves the slider without feeding back into the text.
    QTest::keyClick(w.editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.editor, QStringLiteral("2.5"));
    // 2.5 is a quarter of the range 0..10, so the slider stands at 250 of 1000.
    QCOMPARE(w.slider->value(), 250);
    QCOMPARE(w.editor->text(), QStringLiteral("2.5"));

    QSignalSpy values(w.editor, &FloatValueEditorBase::valueChanged);
    QSignalSpy released(w.editor, &FloatValueEditorBase::sliderReleased);
    // Drag the handle to the right end of the slider.
    const QPoint start = w.slider->mapTo(&w.window, QPoint(w.slider->width() / 4, w.slider->height() / 2));
    // The press point lies a quarter of the way along, where the handle stands at 250; the drag
    // ends on the last pixel.
    const QPoint end = w.slider->mapTo(&w.window, QPoint(w.slider->width() - 1, w.slider->height() / 2));
    QWindow* window = w.window.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTRY_VERIFY(w.slider->hasFocus());
    QVERIFY(w.slider->isVisible()); // the focus went to the slider: it stays
    QTest::mouseMove(window, QPoint((start.x() + end.x()) / 2, start.y()));
    QTest::mouseMove(window, end);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);

    QCOMPARE(released.count(), 1);
    // Releasing the handle returns the focus to the editor with the cursor after the text, ready
    // for more typing.
    QTRY_VERIFY(w.editor->hasFocus());
    QCOMPARE(w.editor->text(), QStringLiteral("10"));
    QCOMPARE(w.editor->cursorPosition(), w.editor->text().size());
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.last().at(0).toFloat(), 10.0f);

    QTest::keyClick(w.editor, Qt::Key_Tab);
    QTRY_VERIFY(w.after->hasFocus());
    QVERIFY(!w.slider->isVisible());
    w.slider->setValue(0); // disconnected: the editor no longer follows
    QCOMPARE(w.editor->text(), QStringLiteral("10"));
}

void tst_FloatEditors::powerLaw_data()
{
    QTest::addColumn<float>("exponent");
    QTest::addColumn<float>("offset");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("reported");

    // The reported number is offset + scale * (text - offset)^(1/exponent): here the square root
    // of 4.
    QTest::newRow("square root") << 2.0f << 0.0f << 1.0f << "4" << 2.0f;
    QTest::newRow("units after the number") << 2.0f << 0.0f << 1.0f << "9 [m]" << 3.0f;
    QTest::newRow("at the offset") << 2.0f << 1.0f << 1.0f << "1" << 1.0f;
    // A root of a negative number would be NaN; the editor must report -1 instead.
    QTest::newRow("below the offset") << 2.0f << 0.0f << 1.0f << "-1" << -1.0f;
    // 5 - 1 is 4, its square root is 2, and 1 + 3 * 2 gives 7.
    QTest::newRow("offset and scale") << 2.0f << 1.0f << 3.0f << "5" << 7.0f;
    // With exponent 0 the power 1/exponent is infinite: 1 raised to it stays 1, while the 3 in the
    // next row goes to infinity.
    QTest::newRow("exponent 0 within 1 of the offset") << 0.0f << 0.0f << 1.0f << "1" << 1.0f;
    QTest::newRow("exponent 0 beyond 1 of the offset")
        << 0.0f << 0.0f << 1.0f << "3" << std::numeric_limits<float>::infinity();
}

void tst_FloatEditors::powerLaw()
{
    QFETCH(float, exponent);
    QFETCH(float, offset);
    QFETCH(float, scale);
    QFETCH(QString, text);
    QFETCH(float, reported);

    FloatValuePowEditor editor(nullptr, "power", false, false, exponent, offset, scale);
    QSignalSpy values(&editor, &FloatValueEditorBase::valueChanged);
    editor.setValue(text);
    // The power law touches only the signal. The text, with any unit, and getValue() keep what was
    // set.
    QCOMPARE(editor.text(), text);
    QCOMPARE(editor.getValue(), text);
    QCOMPARE(editor.cursorPosition(), 0);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(0).toFloat(), reported);
}

void tst_FloatEditors::powerSliderIsLinearInValue()
{
    auto* power = new FloatValuePowEditor(nullptr, "power", false, true, 2.0f, 0.0f, 1.0f);
    power->setMinValue(0);
    power->setMaxValue(100);
    EditorWindow<FloatValuePowEditor> w(power);
    QVERIFY(w.activate());
    QVERIFY(w.focusEditor());
    QSignalSpy values(power, &FloatValueEditorBase::valueChanged);
    QSignalSpy completions(power, &FloatValueEditorBase::editComplete);

    // The slider runs evenly over the reported value, not over the text: 250 of 1000 on 0..100 is
    // 25, and the text shows its square, 625.
    w.slider->setValue(250);
    QCOMPARE(power->text(), QStringLiteral("625"));
    QCOMPARE(values.last().at(0).toFloat(), 25.0f);

    QTest::keyClick(power, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(power, QStringLiteral("81"));
    // Going the other way, the root of 81 is 9, which on 0..100 is position 90.
    QCOMPARE(w.slider->value(), 90);
    QTest::keyClick(power, Qt::Key_Return);
    QCOMPARE(completions.count(), 1);
    QCOMPARE(values.last().at(0).toFloat(), 81.0f); // a completed edit reports the typed number
}

void tst_FloatEditors::listRoundTrip_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a run then a value") << "1.5, 1.5, 1.5, 2" << "3*1.5, 2";
    QTest::newRow("no runs") << "1,2,3" << "1, 2, 3";
    QTest::newRow("runs at both ends") << "0, 0, 1, 2, 2" << "2*0, 1, 2*2";
    // Only neighbours are joined. The last 4 stays a separate item, since folding it into the run
    // would change the order.
    QTest::newRow("a value again after its run") << "4,4,5,4" << "2*4, 5, 4";
    QTest::newRow("one value") << "7" << "7";
}

void tst_FloatEditors::listRoundTrip()
{
    QFETCH(QString, list);
    QFETCH(QString, shown);

    FloatListEditor editor(nullptr, "list", true, false);
    QStringList lists;
    // The signal passes its text by non-const reference, so the lambda stores a copy of it.
    connect(&editor, &FloatListEditor::valueChanged, this, [&lists](QString& text) { lists << text; });
    editor.setValue(list);
    QCOMPARE(editor.text(), shown);
    // setValue() leaves the whole text selected, so that typing replaces it.
    QCOMPARE(editor.selectedText(), shown);
    QCOMPARE(lists, QStringList{shown});

    // Brings the input to the form getValue() returns, with one space after each comma. The
    // existing spaces are removed first, or ", " would end up with two.
    QString expected = list;
    expected.replace(QLatin1String(", "), QLatin1String(","));
    expected.replace(QLatin1Char(','), QLatin1String(", "));
    QCOMPARE(editor.getValue(), expected);
}

void tst_FloatEditors::typedListExpands_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("state");

    // Intermediate is no refusal: the list is still expanded and returned.
    QTest::newRow("repeat and value") << "3*1.5, 2" << "1.5, 1.5, 1.5, 2" << int(QValidator::Intermediate);
    // A count of 1 is allowed and gives the number once.
    QTest::newRow("repeats only") << "2*1,1*3" << "1, 1, 3" << int(QValidator::Acceptable);
    // A list with an item that is no number is refused whole: the value stays
    // the one shown before, and no key of it was refused.
    QTest::newRow("count not a number refused") << "a*1, 2" << "9" << int(QValidator::Intermediate);
    QTest::newRow("count zero refused") << "0*7" << "9" << int(QValidator::Intermediate);
}

void tst_FloatEditors::typedListExpands()
{
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(int, state);

    FloatListEditor editor(nullptr, "list", true, false);
    // Sets the value that a refused list has to fall back to.
    editor.setValue(QStringLiteral("9"));
    editor.setText(typed);
    QCOMPARE(editor.getValue(), value);
    // validate() takes both arguments by reference and may change them, so it gets a copy of the
    // fetched text.
    QString text = typed;
    int pos = 0;
    QCOMPARE(int(editor.validator()->validate(text, pos)), state);
}

void tst_FloatEditors::displayAsksForEditorOnce()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* display = new LineDisplayWgt(&window, "display");
    layout->addWidget(before);
    layout->addWidget(display);
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));
    QSignalSpy asked(display, &LineDisplayWgt::editDisplay);

    QTest::mousePress(display, Qt::LeftButton);
    QTRY_VERIFY(display->hasFocus());
    QCOMPARE(asked.count(), 0); // focus by mouse: the release asks
    // The left button asks on release and the right button does not ask at all, so the count stays
    // at 1 after both.
    QTest::mouseRelease(display, Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    QTest::mouseClick(display, Qt::RightButton);
    QCOMPARE(asked.count(), 1);

    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(display->hasFocus());
    // Focus by Tab asks at once, since no button release will follow.
    QCOMPARE(asked.count(), 2);
    QTest::keyClick(display, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(display->hasFocus());
    // Each new arrival by Tab asks again, so leaving and coming back raises the count from 2 to 3.
    QCOMPARE(asked.count(), 3);
}

ZEL_TEST_MAIN(tst_FloatEditors)
#include "tst_FloatEditors.moc"
