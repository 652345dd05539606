/*
 * Checks a numeric row through what a user or caller sees of it: the text and number it holds, its
 * caption, the signals it sends and the slider that appears under its editor. The slider may be a
 * child of the row's parent rather than of the row, so the tests look it up in both places and
 * follow it as the row changes windows. Tests that need keyboard focus show and activate a window
 * first, then click the editor, and only then attach their signal spies. Table-driven tests get
 * their cases from a slot of the same name ending in _data.
 */
#include "TestMain.h"

#include <zel/FloatValueEditorBase.h>
#include <zel/PositionedSlider.h>
#include <zel/SimpleFloatParamWgt.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

FloatValueEditorBase* editorOf(const SimpleFloatParamWgt& row)
{
    return row.findChild<FloatValueEditorBase*>();
}

// The row's slider, wherever it lives.
PositionedSlider* sliderOf(const SimpleFloatParamWgt& row, const QWidget* parent)
{
    // A slider inside the row wins. In the parent only direct children count, so a slider nested
    // deeper, such as one inside another row, is not taken for this one.
    if (auto* own = row.findChild<PositionedSlider*>())
        return own;
    return parent ? parent->findChild<PositionedSlider*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// An active window with a compact row and a line edit outside it.
struct RowWindow
{
    // Must stay the first member: the initialisers below pass its address as parent. It also owns
    // both widgets, so nothing here deletes them.
    QWidget window;
    SimpleFloatParamWgt* row = new SimpleFloatParamWgt(&window, "Scale", QStringLiteral("/A:a"));
    QLineEdit* outside = new QLineEdit(&window);

    RowWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(row);
        layout->addWidget(outside);
        window.resize(300, 100);
    }

    bool activate()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    // Needs activate() first, as a widget gets keyboard focus only in an active window. A real
    // click is used instead of setFocus(), so the editor sees what a user's click would cause.
    bool focusEditor()
    {
        FloatValueEditorBase* editor = editorOf(*row);
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(5, editor->height() / 2));
        return zel::test::waitFor([editor] { return editor->hasFocus(); });
    }
};

// Deletes the row, wherever it went, before the windows of the test end.
struct RowGuard
{
    // Turns null when a parent has already deleted the row, which makes the delete below harmless.
    // Declare the guard after the windows, since locals are destroyed in reverse order.
    QPointer<SimpleFloatParamWgt> row;
    ~RowGuard() { delete row.data(); }
    SimpleFloatParamWgt* get() const { return row.data(); }
    SimpleFloatParamWgt* operator->() const { return row.data(); }
    SimpleFloatParamWgt& operator*() const { return *row; }
};

using Move = std::function<void(SimpleFloatParamWgt* row, QWidget* first, QWidget* second)>;

} // namespace

// Lets a test table store the type in a QVariant. It specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Move)

class tst_SimpleFloatParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void setValue_data();
    void setValue();
    void captionIsTheName();
    void sliderWritesSixDigitsAndCompletesOnRelease();
    void returnAnnouncesTheState();
    void sliderStaysWithTheRow_data();
    void sliderStaysWithTheRow();
    void sliderDiesWithTheRow();
    void rowWithoutSlider();
};

void tst_SimpleFloatParamWgt::setValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("number");

    QTest::newRow("number") << "0.5" << "0.5" << 0.5f;
    // The row keeps the given text instead of printing the float again, which would lose digits.
    QTest::newRow("digits kept as given") << "0.3333333333" << "0.3333333333" << 0.33333333f;
    QTest::newRow("exponent kept as given") << "1e-3" << "1e-3" << 0.001f;
    // The test sets the range 0 to 10, yet 25 passes: the range does not clamp values set from
    // code.
    QTest::newRow("outside the range") << "25" << "25" << 25.0f;
    QTest::newRow("blanks around") << " 2 " << "2" << 2.0f;
    QTest::newRow("no number") << "abc" << "0" << 0.0f;
    // The whole text must be a number; the leading 5 is not picked out.
    QTest::newRow("number with units") << "5 [m]" << "0" << 0.0f;
    QTest::newRow("empty") << "" << "0" << 0.0f;
    // A float ends near 3.4e38, so this counts as no number and gives 0 rather than infinity.
    QTest::newRow("beyond float") << "1e50" << "0" << 0.0f;
}

void tst_SimpleFloatParamWgt::setValue()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(float, number);

    SimpleFloatParamWgt row(nullptr, "Scale");
    row.setRange(0, 10);
    // Starting from 7 tells a fallback to 0 apart from a row that ignores bad text and keeps its
    // old value.
    row.setValue(QStringLiteral("7"));
    QSignalSpy announced(&row, QOverload<const QString&>::of(&ParamWgt::valueChanged));
    row.setValue(value);
    QCOMPARE(announced.count(), 1); // every text is taken
    QCOMPARE(row.getValue(), shown);
    QCOMPARE(editorOf(row)->text(), shown);
    QCOMPARE(row.getFloatValue(), number);
    QCOMPARE(row.getState(), QStringLiteral("Scale = ") + shown + QLatin1Char('\n'));
}

void tst_SimpleFloatParamWgt::captionIsTheName()
{
    SimpleFloatParamWgt row(nullptr, "Scale");
    auto* label = row.findChild<QLabel*>();
    QCOMPARE(label->text(), QStringLiteral("Scale"));
    row.setLabel(QStringLiteral("Factor"));
    QCOMPARE(label->text(), QStringLiteral("Factor"));
    // A row built without a name still has its label, with empty text.
    QCOMPARE(SimpleFloatParamWgt().findChild<QLabel*>()->text(), QString());
}

void tst_SimpleFloatParamWgt::sliderWritesSixDigitsAndCompletesOnRelease()
{
    RowWindow w;
    // The float nearest to 1/3 is about 0.33333334, so the top of the range shows whether the
    // slider's text is cut to six digits.
    w.row->setRange(0, 1.0f / 3);
    QVERIFY(w.activate());
    QVERIFY(w.focusEditor());
    PositionedSlider* slider = sliderOf(*w.row, &w.window);
    QTRY_VERIFY(slider->isVisible());
    QSignalSpy states(w.row, &ParamWgt::stateChanged);

    slider->setValue(slider->maximum());
    QCOMPARE(w.row->getValue(), QStringLiteral("0.333333"));
    QCOMPARE(states.count(), 0); // moving is not the end of the edit
    // setValue() does not send this signal, so the end of the drag is played by hand.
    emit slider->sliderReleased();
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("Scale = 0.333333\n"));
    QTRY_VERIFY(editorOf(*w.row)->hasFocus());
}

void tst_SimpleFloatParamWgt::returnAnnouncesTheState()
{
    RowWindow w;
    w.row->setRange(0, 10);
    QVERIFY(w.activate());
    QVERIFY(w.focusEditor());
    QSignalSpy states(w.row, &ParamWgt::stateChanged);
    FloatValueEditorBase* editor = editorOf(*w.row);
    // The typed text then replaces the old value instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2.5"));
    QCOMPARE(states.count(), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.at(0).at(0).toString(), QStringLiteral("Scale = 2.5\n"));
}

// Wherever the row goes, its slider is in the row's parent (or in the row),
// never a window of its own, and shows over the editor's lower edge.
void tst_SimpleFloatParamWgt::sliderStaysWithTheRow_data()
{
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("home"); // 0 the row, 1 the first window, 2 the second

    QTest::newRow("built without a parent") << Move([](SimpleFloatParamWgt*, QWidget*, QWidget*) {}) << 0;
    QTest::newRow("put into a window") << Move([](SimpleFloatParamWgt* row, QWidget* first, QWidget*) {
        first->layout()->addWidget(row);
    }) << 1;
    QTest::newRow("moved to another window") << Move([](SimpleFloatParamWgt* row, QWidget* first, QWidget* second) {
        first->layout()->addWidget(row);
        second->layout()->addWidget(row);
    }) << 2;
    QTest::newRow("taken out of its window") << Move([](SimpleFloatParamWgt* row, QWidget* first, QWidget*) {
        first->layout()->addWidget(row);
        // Without a parent the row is a window itself, so the slider has to move back into it.
        row->setParent(nullptr);
    }) << 0;
}

void tst_SimpleFloatParamWgt::sliderStaysWithTheRow()
{
    QFETCH(Move, move);
    QFETCH(int, home);

    QWidget first;
    QWidget second;
    for (QWidget* window : {&first, &second}) {
        // The moves add the row through layout(), so both windows need one beforehand.
        new QVBoxLayout(window);
        window->layout()->addWidget(new QLineEdit(window));
        window->resize(300, 100);
    }
    const RowGuard row{new SimpleFloatParamWgt(nullptr, "Scale")};
    row->setRange(0, 10);
    move(row.get(), &first, &second);
    QWidget* expected = home == 0 ? static_cast<QWidget*>(row.get()) : home == 1 ? &first : &second;
    // For a row without a parent this is the row itself.
    QWidget* window = row->window();
    window->show();
    window->activateWindow();
    QVERIFY(zel::test::waitForWindowActive(window));

    PositionedSlider* slider = sliderOf(*row, expected);
    QVERIFY(slider);
    QCOMPARE(slider->parentWidget(), expected);
    QVERIFY(!slider->isWindow());

    FloatValueEditorBase* editor = editorOf(*row);
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(5, editor->height() / 2));
    QTRY_VERIFY(slider->isVisible());
    QVERIFY(!slider->isWindow());
    // The slider starts 4 pixels above the editor's bottom edge: at y = 20 for an editor 24 high.
    // Global coordinates are compared because the two can have different parents.
    QCOMPARE(slider->mapToGlobal(QPoint(0, 0)), editor->mapToGlobal(QPoint(0, editor->height() - 4)));
    QCOMPARE(slider->width(), editor->width());

    // Shown over its editor, the slider still drives it.
    slider->setValue(500);
    QCOMPARE(row->getValue(), QStringLiteral("5"));
}

void tst_SimpleFloatParamWgt::sliderDiesWithTheRow()
{
    QWidget first;
    new QVBoxLayout(&first);
    auto* row = new SimpleFloatParamWgt(&first, "Scale");
    QPointer<PositionedSlider> slider = sliderOf(*row, &first);
    QVERIFY(slider);

    // Moved away, the row takes its slider with it: the old window's end leaves both alive.
    auto second = std::make_unique<QWidget>();
    new QVBoxLayout(second.get());
    second->layout()->addWidget(row);
    auto old = std::make_unique<QWidget>();
    // The row passes through a window that is then destroyed. A slider left behind there would die
    // with it and clear the QPointer.
    row->setParent(old.get());
    row->setParent(second.get());
    old.reset();
    QVERIFY(slider);
    QCOMPARE(slider->parentWidget(), second.get());

    delete row;
    // The slider is a child of the window here, so Qt's ownership alone would not delete it with
    // the row. The retry also accepts a deletion that happens a little later.
    QTRY_VERIFY(!slider);
}

void tst_SimpleFloatParamWgt::rowWithoutSlider()
{
    QWidget window;
    // Declared after its parent, so it is destroyed first and leaves the parent's child list. In
    // the reverse order the window would delete an object on the stack.
    SimpleFloatParamWgt row(&window, "Scale", QString(), false);
    QVERIFY(!window.findChild<PositionedSlider*>());
    row.setValue(QStringLiteral("0.25"));
    QCOMPARE(row.getValue(), QStringLiteral("0.25"));
}

ZEL_TEST_MAIN(tst_SimpleFloatParamWgt)
#include "tst_SimpleFloatParamWgt.moc"
