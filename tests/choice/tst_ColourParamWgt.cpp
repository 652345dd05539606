/*
 * Drives a colour row through its swatch, its dialog button and its enabled state, then compares
 * the stored text, the shown colour and the signals. The cycle cases set values first and then
 * replay a string of one-letter actions, checking the row after each one. The dialog cases install
 * an answerer before the click that opens the dialog. Text and shown colour are checked separately
 * because they can differ: a row may hold a value that its swatch does not show.
 */
#include "TestMain.h"

#include "ModalAnswerer.h"

#include <zel/ColourButton.h>
#include <zel/ColourParamWgt.h>

#include <QColorDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The colour row driven as a user drives it: clicks and keys on the swatch,
// the colour dialog behind the extension button, and enabling and disabling.
namespace {

const QStringList& presets()
{
    return ColourButton::presetColours();
}

// Reads the colour from the editor's palette, not from painted pixels, so the row need not be
// shown.
QColor swatchColour(const ColourParamWgt& row)
{
    return row.getEditor()->palette().color(QPalette::Window);
}

// One user action on the swatch: L, R, M mouse buttons; S, U, D the keys Space, Up, Down.
void act(QWidget* swatch, QChar action)
{
    switch (action.toLatin1()) {
    case 'L': QTest::mouseClick(swatch, Qt::LeftButton); break;
    case 'R': QTest::mouseClick(swatch, Qt::RightButton); break;
    case 'M': QTest::mouseClick(swatch, Qt::MiddleButton); break;
    case 'S': QTest::keyClick(swatch, Qt::Key_Space); break;
    case 'U': QTest::keyClick(swatch, Qt::Key_Up); break;
    case 'D': QTest::keyClick(swatch, Qt::Key_Down); break;
    // QFAIL returns from this helper only; the calling test goes on to its next line, though it is
    // already marked as failed.
    default: QFAIL("unknown action");
    }
}

// Answers the colour dialog: picks the colour (an invalid one cancels) and
// records the colour the dialog started from.
struct DialogAnswer
{
    // The callback keeps a pointer to this object and writes its fields when the dialog appears,
    // so the object must stay in place and outlive the click.
    explicit DialogAnswer(const QColor& pick)
        : answerer(QString(), [this, pick](QWidget* dialog) {
            auto* colourDialog = qobject_cast<QColorDialog*>(dialog);
            // Another kind of dialog leaves the fields at their initial values.
            if (!colourDialog)
                return;
            startColour = colourDialog->currentColor();
            nativeDialog = !colourDialog->testOption(QColorDialog::DontUseNativeDialog);
            if (!pick.isValid()) {
                colourDialog->reject();
                return;
            }
            colourDialog->setCurrentColor(pick);
            colourDialog->accept();
        })
    {
    }
    ModalAnswerer answerer;
    QColor startColour;
    // Starts as true so that the test's check fails unless the callback has really seen a colour
    // dialog with the native one turned off.
    bool nativeDialog = true;
};

} // namespace

class tst_ColourParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void freshRow();
    void cycle_data();
    void cycle();
    void valuesThatAreNotShown();
    void disablingShowsGrey();
    void colourFromTheDialog_data();
    void colourFromTheDialog();
};

void tst_ColourParamWgt::freshRow()
{
    ColourParamWgt row(nullptr, "Colour");
    QCOMPARE(row.getValue(), QStringLiteral("0.75, 0.75, 0.75"));
    QCOMPARE(row.getState(), QStringLiteral("Colour = 0.75, 0.75, 0.75\n"));
    QCOMPARE(row.getEditor()->objectName(), QStringLiteral("Colour Button"));
    QCOMPARE(row.getEditor()->toolTip(), QStringLiteral("Click to cycle through common colours"));
    QCOMPARE(row.getExtension()->toolTip(), QStringLiteral("Color selector"));
    // The cycle table counts on ten presets: p(10) is the last one, and a step forward from it
    // wraps to p(1).
    QCOMPARE(presets().size(), 10);
}

void tst_ColourParamWgt::cycle_data()
{
    QTest::addColumn<QStringList>("values"); // set one after the other before the steps
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QStringList>("reported"); // the value after each step

    // Positions count from 1, so p(1) is presets().at(0).
    const auto p = [](int position) { return presets().at(position - 1); };
    const QString custom = QStringLiteral("0.3, 0.3, 0.3");
    QTest::newRow("fresh swatch, forward through all presets and round")
        << QStringList() << "LLLLLLLLLLL"
        << QStringList{p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9), p(10), p(1)};
    QTest::newRow("fresh swatch, backward") << QStringList() << "RR" << QStringList{p(10), p(9)};
    // A value set leaves the swatch where it stood: on a fresh one the first
    // step shows the preset matched, the next one moves on from it.
    QTest::newRow("a preset value moves the position") << QStringList{p(3)} << "LL" << QStringList{p(3), p(4)};
    // After p(3) is set on a fresh row, the position lies just before p(3): forward gives p(3),
    // backward gives p(2), then p(1), then round to p(10).
    QTest::newRow("a preset value moves the position, backward")
        << QStringList{p(3)} << "RRR" << QStringList{p(2), p(1), p(10)};
    QTest::newRow("a custom colour takes its turn after the last preset")
        << QStringList{custom} << "LLLLLLLLLLLL"
        << QStringList{p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9), p(10), custom, p(1)};
    // The custom colour sits between p(10) and p(1). Forward from it gives p(1), and the step back
    // returns to it before reaching p(10).
    QTest::newRow("a custom colour comes before the first preset backward")
        << QStringList{custom} << "LRRR" << QStringList{p(1), custom, p(10), p(9)};
    // Were the custom colour still in the cycle, the second step would give it instead of p(1).
    QTest::newRow("a preset set over the custom colour drops it")
        << QStringList{custom, p(10)} << "LL" << QStringList{p(10), p(1)};
    QTest::newRow("a preset set over the custom colour, backward")
        << QStringList{custom, p(1)} << "R" << QStringList{p(10)};
    // The value matches p(7), so the step back gives p(6) and the step forward gives p(7),
    // reported in the preset's own spelling.
    QTest::newRow("equal colours match however written") << QStringList{"1, 0.5, 0"} << "RL" << QStringList{p(6), p(7)};
    QTest::newRow("components after the third ignored") << QStringList{"0, 1, 0, 0.5"} << "L" << QStringList{p(2)};
    // Read as 0, 1, 1, which matches p(3).
    QTest::newRow("a component that is no number reads as 0") << QStringList{"x, 1, 1"} << "L" << QStringList{p(3)};
    QTest::newRow("Space and Up forward, Down back") << QStringList{p(5)} << "SUD" << QStringList{p(5), p(6), p(5)};
    QTest::newRow("middle button back") << QStringList{p(5)} << "M" << QStringList{p(4)};
}

void tst_ColourParamWgt::cycle()
{
    QFETCH(QStringList, values);
    QFETCH(QString, actions);
    QFETCH(QStringList, reported);

    ColourParamWgt row(nullptr, "Colour");
    for (const QString& value : qAsConst(values))
        row.setValue(value);
    // Both spies start after the values are set, so the counts cover the steps alone.
    QSignalSpy states(&row, &ParamWgt::stateChanged);
    QSignalSpy values_(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // Each action needs an entry in the reported list; a shorter list would be read past its end.
    for (int i = 0; i < actions.size(); ++i) {
        act(row.getEditor(), actions.at(i));
        QCOMPARE(row.getValue(), reported.at(i));
        QCOMPARE(states.count(), i + 1);
        QCOMPARE(states.last().at(0).toString(), QStringLiteral("Colour = ") + reported.at(i) + '\n');
        const QColor shown = swatchColour(row);
        const QStringList parts = reported.at(i).split(',');
        // Each component is scaled to 0..255 and rounded by adding 0.5 before the cut to int: 0.3
        // gives 76.5 + 0.5 = 77.
        QCOMPARE(shown, QColor(int(parts[0].toDouble() * 255 + 0.5), int(parts[1].toDouble() * 255 + 0.5),
                               int(parts[2].toDouble() * 255 + 0.5)));
    }
    QCOMPARE(values_.count(), 0); // a step is reported as a state change only
}

void tst_ColourParamWgt::valuesThatAreNotShown()
{
    ColourParamWgt row(nullptr, "Colour");
    row.setValue(QStringLiteral("0.3, 0.3, 0.3"));
    QCOMPARE(swatchColour(row), QColor(77, 77, 77));
    auto* swatch = static_cast<ColourButton*>(row.getEditor());
    QCOMPARE(swatch->customColour(), QStringLiteral("0.3, 0.3, 0.3"));

    QSignalSpy values(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // An empty value changes nothing and emits nothing, unlike the two-component value below,
    // which is stored and reported.
    row.setValue(QString()); // refused
    QCOMPARE(row.getValue(), QStringLiteral("0.3, 0.3, 0.3"));
    QCOMPARE(values.count(), 0);

    row.setValue(QStringLiteral("1, 0")); // stored, but not a colour to show
    QCOMPARE(values.count(), 1);
    QCOMPARE(row.getValue(), QStringLiteral("1, 0"));
    // With only two components there is no new colour, so both the swatch and its custom colour
    // stay at the last complete value.
    QCOMPARE(swatchColour(row), QColor(77, 77, 77));
    QCOMPARE(swatch->customColour(), QStringLiteral("0.3, 0.3, 0.3"));

    // Out of range: kept as written, shown at the nearer end, and no preset.
    row.setValue(QStringLiteral("1.2, -0.5, 0.5"));
    QCOMPARE(row.getValue(), QStringLiteral("1.2, -0.5, 0.5"));
    // 1.2 is limited to 1 and gives 255, -0.5 is limited to 0, and 0.5 gives 127.5, rounded to
    // 128.
    QCOMPARE(swatchColour(row), QColor(255, 0, 128));
    QCOMPARE(swatch->customColour(), QStringLiteral("1.2, -0.5, 0.5"));
    row.setValue(QStringLiteral("1e30, nan, -inf"));
    // 1e30 ends at 255, while nan and -inf end at 0. Casting such doubles straight to int is
    // undefined in C++, so the limits have to apply before the conversion.
    QCOMPARE(swatchColour(row), QColor(255, 0, 0));
    QCOMPARE(swatch->customColour(), QStringLiteral("1e30, nan, -inf"));
}

void tst_ColourParamWgt::disablingShowsGrey()
{
    QWidget panel;
    // The panel owns the row and deletes it, hence the plain new.
    auto* row = new ColourParamWgt(&panel, "Colour");
    row->setValue(QStringLiteral("0.3, 0.3, 0.3"));
    QSignalSpy states(row, &ParamWgt::stateChanged);

    row->setEnabled(false);
    // The grey is 0.75 in each component: 0.75 * 255 + 0.5 = 191.75, cut to 191.
    QCOMPARE(swatchColour(*row), QColor(191, 191, 191));
    QCOMPARE(row->getValue(), QStringLiteral("0.3, 0.3, 0.3"));
    row->setValue(QStringLiteral("1.0, 0.0, 0.0")); // kept, not shown
    QCOMPARE(row->getValue(), QStringLiteral("1.0, 0.0, 0.0"));
    QCOMPARE(swatchColour(*row), QColor(191, 191, 191));
    row->setEnabled(true);
    // Enabling shows the value stored while disabled, not the one shown before.
    QCOMPARE(swatchColour(*row), QColor(255, 0, 0));

    // A custom colour comes back into the cycle; the grey shown meanwhile does not.
    row->setValue(QStringLiteral("0.3, 0.3, 0.3"));
    // Qt passes the disabled state on to child widgets, so the row must turn grey without a
    // setEnabled call of its own.
    panel.setEnabled(false); // the panel, not the row
    QCOMPARE(swatchColour(*row), QColor(191, 191, 191));
    panel.setEnabled(true);
    QCOMPARE(swatchColour(*row), QColor(77, 77, 77));
    // Back from the custom colour is the tenth preset, and forward again is the custom colour; if
    // the grey had been taken as a custom colour, the second step would give that instead.
    row->goPrevious();
    QCOMPARE(row->getValue(), presets().at(9));
    row->goNext();
    QCOMPARE(row->getValue(), QStringLiteral("0.3, 0.3, 0.3"));
    QCOMPARE(states.count(), 2); // the steps only
}

void tst_ColourParamWgt::colourFromTheDialog_data()
{
    QTest::addColumn<QColor>("pick"); // invalid: the dialog is cancelled
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("next"); // the value after a forward step

    // The next value is the seventh preset, the one after red. A picked preset is therefore where
    // the swatch stands, whereas a preset set by setValue on a fresh row is itself shown by the
    // first forward step.
    QTest::newRow("pure red, written as numbers, is the red preset")
        << QColor(255, 0, 0) << "1, 0, 0" << presets().at(6);
    // 128 / 255 is 0.50196078, written as 0.501961. It matches no preset, so it becomes the custom
    // colour and the next step forward gives the first preset.
    QTest::newRow("mid grey with six digits") << QColor(128, 128, 128) << "0.501961, 0.501961, 0.501961"
                                              << presets().at(0);
    // The row stays on cyan, the third preset, so the next step gives the fourth, at index 3.
    QTest::newRow("cancelled: nothing changes") << QColor() << "0.0, 1.0, 1.0" << presets().at(3);
}

void tst_ColourParamWgt::colourFromTheDialog()
{
    QFETCH(QColor, pick);
    QFETCH(QString, value);
    QFETCH(QString, next);

    ColourParamWgt row(nullptr, "Colour");
    row.setValue(QStringLiteral("0.0, 1.0, 1.0"));
    row.goNext(); // shows the cyan preset matched, and leaves the custom colour
    QSignalSpy states(&row, &ParamWgt::stateChanged);
    QSignalSpy values(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // Has to exist before the click, since the click opens the dialog it answers.
    DialogAnswer answer(pick);
    QTest::mouseClick(row.getExtension(), Qt::LeftButton);
    QVERIFY(answer.answerer.answered());
    QVERIFY(!answer.nativeDialog);
    // The dialog starts from the row's present colour, cyan.
    QCOMPARE(answer.startColour, QColor(0, 255, 255));
    QCOMPARE(row.getValue(), value);
    // A pick is reported like a step, as one state change and no value change; cancelling reports
    // nothing.
    QCOMPARE(states.count(), pick.isValid() ? 1 : 0);
    if (pick.isValid())
        QCOMPARE(states.first().at(0).toString(), QStringLiteral("Colour = ") + value + '\n');
    QCOMPARE(values.count(), 0);
    // Six digits are enough to get the picked colour back: 0.501961 * 255 is just over 128.
    if (pick.isValid())
        QCOMPARE(swatchColour(row), pick);
    // The step shows where the pick or the cancel left the position, which the value alone does
    // not tell.
    row.goNext();
    QCOMPARE(row.getValue(), next);
}

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp and not in
// a header.
ZEL_TEST_MAIN(tst_ColourParamWgt)
#include "tst_ColourParamWgt.moc"
