/*
 * Starts one engine process on a small model for all the tests, then gives each test its own
 * AxisSelectorParamWgt, driven by setValue or by key presses on its two combo boxes. The offered
 * frames come from that engine, so the model is shared state: a test that adds a frame has to
 * delete it again, or the lists expected elsewhere no longer match. sendAndWait makes such changes
 * and waits until the client side sees them. SignalLog collects what a row emits, for the tests
 * that play a user's choice.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/AxisSelectorParamWgt.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The axis selector against the stand-in engine's coordinate frames: which
// frames it offers, what each form of value text selects and reports, "None",
// and the signals of a user's choice.
namespace {

// The part is called "Frame 2" on purpose for the table below: its name looks like a frame's, so
// leaving it out shows that the object type decides.
const char* const s_model = R"([KSL]
COORDINATE FRAME:Frame 1
  Origin = 0, 0, 0
END
COORDINATE FRAME:Hub
  Origin = 1, 0, 0
END
PART:Frame 2
  Visibility = true
END
)";

// "Global" is not an object of the model; the selector offers it even before it has read any
// frames, and the model's own frames follow it.
const QStringList c_frames{"Global", "Frame 1", "Hub"};

QComboBox* frameCombo(const QWidget& row)
{
    // The search goes by object name, so this text has to equal the name the row gives its combo
    // box; without a match the result is null.
    return row.findChild<QComboBox*>(QStringLiteral("Frame Combo"));
}

QComboBox* axisCombo(const QWidget& row)
{
    return row.findChild<QComboBox*>(QStringLiteral("Axis Combo"));
}

QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Records the row's value and state changes in the order they come, and its
// strict changes apart (the row's own connection runs them before any
// receiver added later hears the value change).
struct SignalLog
{
    // The lambdas hold this, so a copy of the log would receive nothing, and the row must not
    // signal once the log is gone.
    explicit SignalLog(ParamWgt& row)
    {
        QObject::connect(&row, qOverload<const QString&>(&ParamWgt::valueChanged),
                         [this](const QString& value) { entries << "value '" + value + "'"; });
        // A state ends in a newline, removed here to keep entries on one line. In "state Axis =  "
        // the first blank belongs to the equals sign and the second is the value itself.
        QObject::connect(&row, &ParamWgt::stateChanged,
                         [this](const QString& state) { entries << "state " + QString(state).remove('\n'); });
        QObject::connect(&row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged),
                         [this](const QString& path, const QString& value) { strict << path + " '" + value + "'"; });
    }
    void clear()
    {
        entries.clear();
        strict.clear();
    }
    QStringList entries;
    QStringList strict;
};

} // namespace

class tst_AxisSelectorParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void valueTexts_data();
    void valueTexts();
    void framesReadOnEachValue();
    void addNoneRebuildsAndAnnounces();
    void choosingFrameSignalsInOrder();
    void choosingAxisReportsState();

private:
    void sendAndWait(const QString& ksl, const QString& path, bool exists);

    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_api;
};

void tst_AxisSelectorParamWgt::initTestCase()
{
    // The process must be up before its port is handed on. QVERIFY2 returns on failure, so m_api
    // is then not created, and Qt Test skips the tests that would use it.
    m_engine = std::make_unique<TracedEngine>(s_model, QByteArray());
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
}

void tst_AxisSelectorParamWgt::cleanupTestCase()
{
    m_engine.reset();
}

// Sending gives no sign that the change has arrived, so this polls until the object's existence
// equals exists. On a timeout the macro marks the test as failed and returns from this helper, not
// from its caller.
void tst_AxisSelectorParamWgt::sendAndWait(const QString& ksl, const QString& path, bool exists)
{
    m_api->engine->sendKSL(ksl);
    QTRY_COMPARE(m_api->engine->doesObjectExist(path), exists);
}

void tst_AxisSelectorParamWgt::valueTexts_data()
{
    QTest::addColumn<bool>("withNone");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("frame"); // the chosen entry
    QTest::addColumn<QString>("axis");
    QTest::addColumn<bool>("axisEnabled");
    QTest::addColumn<QString>("valueText");

    QTest::newRow("axis letter: global frame") << false << "Y" << "Global" << "Y" << true << "Y";
    QTest::newRow("model frame and axis") << false << "Hub_Z" << "Hub" << "Z" << true << "Hub_Z";
    // The frame name must match with its blank, while the axis letter is raised to upper case:
    // "Frame 1_y" is reported as "Frame 1_Y".
    QTest::newRow("frame name with a blank, lower-case axis")
        << false << "Frame 1_y" << "Frame 1" << "Y" << true << "Frame 1_Y";
    // The global frame is left out of the reported text, so "Global_Z" and "Z" end up as the same
    // value.
    QTest::newRow("global frame written out") << false << "Global_Z" << "Global" << "Z" << true << "Z";
    // Only the frame part is lost: "Tip" falls back to the first entry, but the axis stays Y.
    QTest::newRow("unknown frame: first entry") << false << "Tip_Y" << "Global" << "Y" << true << "Y";
    QTest::newRow("object of another type is no frame") << false << "Frame 2_Y" << "Global" << "Y" << true << "Y";
    QTest::newRow("unknown axis letter: X") << false << "Hub_Q" << "Hub" << "X" << true << "Hub_X";
    // A single blank is the value text for "no frame", both going in and coming out; the axis box
    // still shows X but is disabled.
    QTest::newRow("blank with None: no frame") << true << " " << "None" << "X" << false << " ";
    QTest::newRow("blank without None: first entry") << false << " " << "Global" << "X" << true << "X";
    // The axis box takes the Z although it is disabled, and the reported value drops it.
    QTest::newRow("None written out") << true << "None_Z" << "None" << "Z" << false << " ";
    // Lower case is accepted after a frame name, as in "Frame 1_y", but not alone, so the axis
    // becomes X and not Y.
    QTest::newRow("lower-case single letter is no axis") << false << "y" << "Global" << "X" << true << "X";
    QTest::newRow("two characters") << false << "ab" << "Global" << "X" << true << "X";
    // With nothing before the underscore the text does not count as frame and axis, so even the
    // valid Y is ignored.
    QTest::newRow("underscore too early") << false << "_Y" << "Global" << "X" << true << "X";
    QTest::newRow("empty") << false << "" << "Global" << "X" << true << "X";
    QTest::newRow("empty with None: first entry is None") << true << "" << "None" << "X" << false << " ";
}

void tst_AxisSelectorParamWgt::valueTexts()
{
    QFETCH(bool, withNone);
    QFETCH(QString, value);
    QFETCH(QString, frame);
    QFETCH(QString, axis);
    QFETCH(bool, axisEnabled);
    QFETCH(QString, valueText);

    AxisSelectorParamWgt row(nullptr, "Axis", QStringLiteral("/ROTATION:r"));
    if (withNone)
        row.addNone(true);
    // Attached after addNone, which announces a value change of its own; the count below is then
    // for setValue alone.
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    row.setValue(value);
    QCOMPARE(itemsOf(frameCombo(row)), withNone ? QStringList{"None"} + c_frames : c_frames);
    QCOMPARE(frameCombo(row)->currentText(), frame);
    QCOMPARE(axisCombo(row)->currentText(), axis);
    QCOMPARE(axisCombo(row)->isEnabled(), axisEnabled);
    QCOMPARE(row.getValue(), valueText);
    QCOMPARE(row.getState(), QStringLiteral("Axis = ") + valueText + QLatin1Char('\n'));
    // One announcement although two boxes may change, and it carries the reported text, not the
    // one passed in.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toString(), valueText);
}

void tst_AxisSelectorParamWgt::framesReadOnEachValue()
{
    AxisSelectorParamWgt row(nullptr, "Axis");
    QCOMPARE(itemsOf(frameCombo(row)), QStringList{"Global"}); // before any value
    row.setValue(QStringLiteral("Hub_Y"));
    QCOMPARE(itemsOf(frameCombo(row)), c_frames);

    sendAndWait(QStringLiteral("COORDINATE FRAME:Tip\n  Origin = 0, 0, 1\nEND\n"),
                QStringLiteral("/COORDINATE FRAME:Tip"), true);
    QCOMPARE(itemsOf(frameCombo(row)), c_frames); // not followed between values
    row.setValue(QStringLiteral("Tip_Z"));
    QCOMPARE(itemsOf(frameCombo(row)), c_frames + QStringList{"Tip"});
    QCOMPARE(row.getValue(), QStringLiteral("Tip_Z"));

    // Also restores the shared model, since other tests compare their lists with c_frames.
    sendAndWait(QStringLiteral("> delete /COORDINATE FRAME:Tip\n"), QStringLiteral("/COORDINATE FRAME:Tip"), false);
    row.setValue(row.getValue()); // the frame is gone: the first entry, the axis kept
    QCOMPARE(itemsOf(frameCombo(row)), c_frames);
    QCOMPARE(row.getValue(), QStringLiteral("Z"));
}

void tst_AxisSelectorParamWgt::addNoneRebuildsAndAnnounces()
{
    AxisSelectorParamWgt row(nullptr, "Axis");
    row.setValue(QStringLiteral("Hub_Y"));
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));

    // "None" goes in front and moves each frame down by one, so the selection has to follow the
    // frame and not its position for Hub_Y to survive.
    row.addNone(true);
    QCOMPARE(itemsOf(frameCombo(row)), QStringList{"None"} + c_frames);
    QCOMPARE(row.getValue(), QStringLiteral("Hub_Y"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.last().first().toString(), QStringLiteral("Hub_Y"));

    row.setValue(QStringLiteral(" "));
    QVERIFY(!axisCombo(row)->isEnabled());
    changes.clear();
    row.addNone(false); // "None" leaves the list, and with it the choice
    QCOMPARE(itemsOf(frameCombo(row)), c_frames);
    // "None" was the choice, so its removal selects "Global", whose name is not reported. The Y
    // set at the start does not come back.
    QCOMPARE(row.getValue(), QStringLiteral("X"));
    QVERIFY(axisCombo(row)->isEnabled());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.last().first().toString(), QStringLiteral("X"));
}

void tst_AxisSelectorParamWgt::choosingFrameSignalsInOrder()
{
    AxisSelectorParamWgt row(nullptr, "Axis", QStringLiteral("/ROTATION:r"));
    row.addNone(true);
    row.setValue(QStringLiteral("Y"));
    // Created after the setup, so it starts empty. The entries are now None, Global, Frame 1, Hub,
    // with "Global" selected and Y as the axis.
    SignalLog log(row);

    // The frame alone, then the state with the complete value; the strict
    // change carries the complete value.
    QTest::keyClick(frameCombo(row), Qt::Key_Down); // Global -> Frame 1
    QCOMPARE(log.entries, (QStringList{"value 'Frame 1'", "state Axis = Frame 1_Y"}));
    QCOMPARE(log.strict, QStringList{"/ROTATION:r/Axis 'Frame 1_Y'"});

    log.clear();
    QTest::keyClick(frameCombo(row), Qt::Key_Home); // None
    QCOMPARE(frameCombo(row)->currentText(), QStringLiteral("None"));
    QVERIFY(!axisCombo(row)->isEnabled());
    // The plain value change carries the entry's text, "None", whereas the state and the strict
    // change carry the value text, a blank.
    QCOMPARE(log.entries, (QStringList{"value 'None'", "state Axis =  "}));
    QCOMPARE(log.strict, QStringList{"/ROTATION:r/Axis ' '"});

    log.clear();
    QTest::keyClick(frameCombo(row), Qt::Key_End); // Hub: the axis chosen before None comes back
    QVERIFY(axisCombo(row)->isEnabled());
    QCOMPARE(log.entries, (QStringList{"value 'Hub'", "state Axis = Hub_Y"}));
    QCOMPARE(log.strict, QStringList{"/ROTATION:r/Axis 'Hub_Y'"});
}

void tst_AxisSelectorParamWgt::choosingAxisReportsState()
{
    AxisSelectorParamWgt row(nullptr, "Axis");
    row.setValue(QStringLiteral("Hub_X"));
    SignalLog log(row);
    // End jumps to the last axis, Z. Unlike a new frame, a new axis is reported by the state
    // alone, with neither a value change nor a strict change.
    QTest::keyClick(axisCombo(row), Qt::Key_End);
    QCOMPARE(row.getValue(), QStringLiteral("Hub_Z"));
    QCOMPARE(log.entries, QStringList{"state Axis = Hub_Z"});
    QVERIFY(log.strict.isEmpty());
}

ZEL_TEST_MAIN(tst_AxisSelectorParamWgt)
#include "tst_AxisSelectorParamWgt.moc"
