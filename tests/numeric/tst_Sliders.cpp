/*
 * Exercises three slider widgets in shown windows: a slider that lays itself along an anchor
 * widget, a spin box that opens a pop-up slider from a button, and the slider inside that pop-up.
 * SpinWindow is the shared set-up of the pop-up tests; its open() has to succeed before they look
 * at the handle or send mouse events. The slider shows the spin box's value mirrored within the
 * range and passes its own moves back the same way, because the spin box's minimum lies at the
 * top. Slots with a _data partner run once for each row of that table.
 */
#include "TestMain.h"

#include <zel/PositionedSlider.h>
#include <zel/SliderPopup.h>
#include <zel/SpinBoxSlider.h>
#include <zel/TransparentSlider.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with the spin box and its slider button, as an application places them.
struct SpinWindow
{
    // Declared before spin, so it is fully built when the constructor hands its address to the
    // spin box as parent. It also owns the spin box, which is why nothing deletes spin.
    QWidget window;
    SpinBoxSlider* spin;

    SpinWindow(int minimum, int maximum, int value)
        : spin(new SpinBoxSlider(minimum, maximum, 1, &window, "spin"))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(spin);
        layout->addWidget(spin->getSliderButton());
        // The button starts hidden, as spinBoxSetUp checks, so showing the window alone would not
        // bring it up.
        spin->getSliderButton()->show();
        spin->setValue(value);
        window.resize(200, 300);
    }

    // The pop-up is found by object name among the spin box's children. It exists, hidden, from
    // construction on, so this works before open() too.
    SliderPopup* popup() const { return spin->findChild<SliderPopup*>(QStringLiteral("slider")); }
    TransparentSlider* slider() const { return popup()->findChild<TransparentSlider*>(); }

    // Shows the window, waits until it is active and presses the button. False means that the
    // window was not activated or the pop-up was not exposed in time.
    bool open()
    {
        window.show();
        window.activateWindow();
        if (!zel::test::waitForWindowActive(&window))
            return false;
        // Only a press is sent, by default at the button's centre. The mouse button counts as held
        // when the pop-up appears, and each test decides whether a release follows.
        QTest::mousePress(spin->getSliderButton(), Qt::LeftButton);
        return zel::test::waitForWindowExposed(popup());
    }

    // A point on the pop-up's slider, from the top (0) to the bottom (1).
    QPoint sliderPoint(double fraction) const
    {
        // The geometry is relative to the slider's parent, and callers use the result as pop-up
        // coordinates. Taking height - 1 keeps fraction 1 on the last pixel row: with a height of
        // 101, 0.5 gives top + 50 and 1 gives top + 100.
        const QRect groove = slider()->geometry();
        return QPoint(groove.center().x(), groove.top() + int(fraction * (groove.height() - 1)));
    }
};

} // namespace

class tst_Sliders : public QObject
{
    Q_OBJECT

private slots:
    void positionedSliderDefaults();
    void positionedSliderWithoutAnchorStays();
    void positionedSliderCoversAnchorEdge_data();
    void positionedSliderCoversAnchorEdge();
    void spinBoxSetUp();
    void editCompleteReadsTextOnlyAfterAChange();
    void popupMirrorsTheValue_data();
    void popupMirrorsTheValue();
    void dragOfSixMovesCloses_data();
    void dragOfSixMovesCloses();
    void clickLeavesPopupOpen();
};

void tst_Sliders::positionedSliderDefaults()
{
    // A plain QSlider ranges from 0 to 99, so the 1000 checked below has to come from this class.
    PositionedSlider slider(nullptr, "slider");
    QCOMPARE(slider.objectName(), QStringLiteral("slider"));
    QCOMPARE(slider.minimum(), 0);
    QCOMPARE(slider.maximum(), 1000);
    QCOMPARE(slider.focusPolicy(), Qt::ClickFocus);
}

// With no anchor set, showing the slider must leave both its orientation and its geometry as the
// caller chose them.
void tst_Sliders::positionedSliderWithoutAnchorStays()
{
    QWidget window;
    auto* slider = new PositionedSlider(&window, "slider");
    slider->setOrientation(Qt::Vertical);
    slider->setGeometry(7, 9, 20, 80);
    window.show();
    QVERIFY(zel::test::waitForWindowExposed(&window));
    QCOMPARE(slider->orientation(), Qt::Vertical);
    QCOMPARE(slider->geometry(), QRect(7, 9, 20, 80));
}

void tst_Sliders::positionedSliderCoversAnchorEdge_data()
{
    QTest::addColumn<bool>("sliderInSibling");
    QTest::newRow("parent holds the anchor") << false;
    QTest::newRow("parent is a sibling of the anchor's parent") << true;
}

void tst_Sliders::positionedSliderCoversAnchorEdge()
{
    QFETCH(bool, sliderInSibling);

    QWidget window;
    window.resize(400, 300);
    // The nested offsets make a mix-up of coordinate systems visible. The anchor's origin is (30 +
    // 12, 40 + 16) = (42, 56) in the window. The slider belongs 20 lower, at (42, 76), which is
    // (12, 36) in anchorParent but (37, -74) in sibling.
    auto* anchorParent = new QWidget(&window);
    anchorParent->setGeometry(30, 40, 300, 100);
    auto* anchor = new QWidget(anchorParent);
    anchor->setGeometry(12, 16, 200, 24);
    auto* sibling = new QWidget(&window);
    sibling->setGeometry(5, 150, 390, 140);
    auto* slider = new PositionedSlider(sliderInSibling ? sibling : anchorParent, "slider");
    // Deliberately the wrong orientation, so that the horizontal one found after showing can only
    // come from the anchoring.
    slider->setOrientation(Qt::Vertical);
    // An explicit hide keeps the child hidden when the window is shown. The later show() then
    // happens with the parents already in place.
    slider->hide();
    slider->setAnchorWidget(anchor);
    window.show();
    QVERIFY(zel::test::waitForWindowExposed(&window));

    slider->show();
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    // The width is the anchor's and the height is 11. Starting at row 20 of an anchor 24 high, the
    // slider covers its last 4 rows and reaches 7 below it.
    QCOMPARE(slider->size(), QSize(200, 11));
    QCOMPARE(slider->mapToGlobal(QPoint(0, 0)), anchor->mapToGlobal(QPoint(0, 20)));
}

void tst_Sliders::spinBoxSetUp()
{
    // The third argument is the single step. A step of 0 is taken as given, not raised to 1.
    SpinBoxSlider spin(5, 50, 0, nullptr, "spin");
    QCOMPARE(spin.objectName(), QStringLiteral("spin"));
    QCOMPARE(spin.minimum(), 5);
    QCOMPARE(spin.maximum(), 50);
    QCOMPARE(spin.singleStep(), 0);
    QCOMPARE(spin.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(spin.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(spin.getEditor(), spin.findChild<QLineEdit*>());
    QPushButton* button = spin.getSliderButton();
    QVERIFY(button->isHidden());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(!button->autoDefault());
    spin.setSliderEnabled(false);
    QVERIFY(!button->isEnabled());
    QVERIFY(spin.findChild<SliderPopup*>(QStringLiteral("slider"))->isHidden());
}

// Completing an edit always signals here, but the text becomes the value only once textChanged has
// set a flag and while interpreting is switched on. The slots are invoked by name, and QVERIFY
// catches a name that is not found.
void tst_Sliders::editCompleteReadsTextOnlyAfterAChange()
{
    SpinBoxSlider spin(0, 100, 1, nullptr, "spin");
    QSignalSpy completions(&spin, &SpinBoxSlider::editComplete);
    // With keyboard tracking on, setText alone would change the value, and the test could not tell
    // who read the text.
    spin.setKeyboardTracking(false);
    spin.getEditor()->setText(QStringLiteral("42"));
    QVERIFY(QMetaObject::invokeMethod(&spin, "emitEditCompleted"));
    QCOMPARE(completions.count(), 1);
    QCOMPARE(spin.value(), 0); // not re-read

    QVERIFY(QMetaObject::invokeMethod(&spin, "textChanged"));
    QVERIFY(QMetaObject::invokeMethod(&spin, "emitEditCompleted"));
    QCOMPARE(spin.value(), 42);
    spin.getEditor()->setText(QStringLiteral("17"));
    QVERIFY(QMetaObject::invokeMethod(&spin, "emitEditCompleted"));
    QCOMPARE(spin.value(), 17); // the flag stays set
    QCOMPARE(completions.count(), 3);

    // Switching interpretation off overrides the flag that is still set: the 9 stays in the editor
    // and the value remains 17.
    spin.setInterpret(false);
    spin.getEditor()->setText(QStringLiteral("9"));
    QVERIFY(QMetaObject::invokeMethod(&spin, "emitEditCompleted"));
    QCOMPARE(spin.value(), 17);
}

void tst_Sliders::popupMirrorsTheValue_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<int>("movedTo");
    QTest::addColumn<int>("spinValue");

    // The mirrored value is minimum + maximum - value. Here 0 + 100 - 30 = 70, and moving the
    // slider to 90 gives 100 - 90 = 10. For the negative range, -60 + 40 = -20.
    QTest::newRow("from 0") << 0 << 100 << 30 << 70 << 90 << 10;
    QTest::newRow("from 10") << 10 << 20 << 15 << 15 << 18 << 12;
    QTest::newRow("from 10, at the bottom") << 10 << 20 << 10 << 20 << 11 << 19;
    QTest::newRow("negative range") << -50 << -10 << -40 << -20 << -10 << -50;
    // Mirroring 6 would give 4, but a range of 5 to 5 leaves the spin box no other value than 5.
    QTest::newRow("equal bounds: the handle in the middle") << 5 << 5 << 5 << 5 << 6 << 5;
}

void tst_Sliders::popupMirrorsTheValue()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, sliderValue);
    QFETCH(int, movedTo);
    QFETCH(int, spinValue);

    SpinWindow w(minimum, maximum, value);
    // Attached after the constructor has set the value, so a count of 0 shows that opening the
    // pop-up changed nothing.
    QSignalSpy spinValues(w.spin, QOverload<int>::of(&QSpinBox::valueChanged));
    QVERIFY(w.open());
    QCOMPARE(w.slider()->value(), sliderValue);
    QVERIFY(w.slider()->isSliderDown()); // the press landed on the handle
    QCOMPARE(w.spin->value(), value);    // and moved nothing
    QCOMPARE(spinValues.count(), 0);

    // The handle lies under the pointer, on the button's centre.
    const QPoint handle = w.slider()->mapToGlobal(w.slider()->handleRect().center());
    const QPoint button = w.spin->getSliderButton()->mapToGlobal(w.spin->getSliderButton()->rect().center());
    // One pixel of tolerance allows for rounding when the centre of an even-sized rectangle is
    // taken.
    QVERIFY2((handle - button).manhattanLength() <= 1, qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                                                                       .arg(handle.x())
                                                                       .arg(handle.y())
                                                                       .arg(button.x())
                                                                       .arg(button.y())));

    w.slider()->setValue(movedTo);
    QCOMPARE(w.spin->value(), spinValue);
    w.popup()->close();
}

void tst_Sliders::dragOfSixMovesCloses_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("from 0") << 0 << 100;
    QTest::newRow("from 10") << 10 << 20;
}

void tst_Sliders::dragOfSixMovesCloses()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    // The middle value, 50 or 15, puts the handle halfway down, where the drag below starts from
    // fraction 0.5.
    SpinWindow w(minimum, maximum, (minimum + maximum) / 2);
    QVERIFY(w.open());
    // Created after the press, so it counts only a release that the pop-up's closing brings about.
    QSignalSpy released(w.spin->getSliderButton(), &QPushButton::released);
    // Releases are sent to the native window, so Qt itself picks the widget that receives them, as
    // with real input.
    QWindow* popupWindow = w.popup()->windowHandle();
    // Six moves up to the top: the spin box follows to its minimum.
    for (int move = 1; move <= 6; ++move)
        QTest::mouseMove(w.slider(), w.slider()->mapFrom(w.popup(), w.sliderPoint(0.5 - move / 12.0)));
    QCOMPARE(w.spin->value(), minimum); // the minimum lies at the top
    QTest::mouseRelease(popupWindow, Qt::LeftButton, Qt::NoModifier, w.sliderPoint(0.0));
    // Polls with the event loop running, since the pop-up need not be gone as soon as the release
    // has been sent.
    QTRY_VERIFY(!w.popup()->isVisible());
    QCOMPARE(released.count(), 1); // the owner's button is released
    QCOMPARE(w.spin->value(), minimum);
}

// A release without any moves is a click: the pop-up stays open for further use and the value
// stays at 40.
void tst_Sliders::clickLeavesPopupOpen()
{
    SpinWindow w(0, 100, 40);
    QVERIFY(w.open());
    QWindow* popupWindow = w.popup()->windowHandle();
    const QPoint handle = w.slider()->mapTo(w.popup(), w.slider()->handleRect().center());
    QTest::mouseRelease(popupWindow, Qt::LeftButton, Qt::NoModifier, handle);
    QVERIFY(w.popup()->isVisible());
    QCOMPARE(w.spin->value(), 40);

    // Later moves are no longer counted: a drag after the click leaves it open too.
    QTest::mousePress(popupWindow, Qt::LeftButton, Qt::NoModifier, handle);
    // Eight moves are more than the six that let the first drag close the pop-up in
    // dragOfSixMovesCloses. They go down 4 pixels at a time, to 32 below the handle.
    for (int move = 1; move <= 8; ++move)
        QTest::mouseMove(w.slider(), w.slider()->mapFrom(w.popup(), handle + QPoint(0, move * 4)));
    QTest::mouseRelease(popupWindow, Qt::LeftButton, Qt::NoModifier, handle + QPoint(0, 32));
    QVERIFY(w.popup()->isVisible());
    // Downwards is towards the maximum, so the value must have grown.
    QVERIFY(w.spin->value() > 40);

    w.popup()->close();
    QVERIFY(!w.popup()->isVisible());
}

ZEL_TEST_MAIN(tst_Sliders)
#include "tst_Sliders.moc"
