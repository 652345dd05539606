/*
 * Runs the rows against a live engine process that is started once with a small model and prepared
 * answers, and reached through an interface fixture on its port. Each test builds one row, puts it
 * into a scrolling panel and finds the combo in it by object name. Both tests go through the same
 * table of combos and send real wheel, key and mouse events. The engine has to be running before
 * the fixture is made, and the fixture before a row.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "UserInput.h"

#include <zel/AxisSelectorParamWgt.h>
#include <zel/ColourMapParamWgt.h>
#include <zel/ParamPanel.h>
#include <zel/VariableParamWgt.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The combos of the colour-map, variable and axis rows in a scrolling panel:
// the wheel over them scrolls the panel and changes nothing, and they take
// the focus by tab and click only.
namespace {

// Pressure is the value the variable row starts with, and Temperature gives it a second choice.
// With one variable alone the wheel test would fail its check that there is a choice to move to.
const char* const s_model = R"([CATEGORIES]
variable;SCALAR VARIABLE,VECTOR VARIABLE,USER SCALAR VARIABLE,USER VECTOR VARIABLE
[KSL]
SCALAR VARIABLE:Pressure
  User Level = 1
END
SCALAR VARIABLE:Temperature
  User Level = 1
END
COORDINATE FRAME:Hub
  Origin = 1, 0, 0
END
)";

// Each block holds a query line, its answer and a closing "end". Rainbow comes first and Greyscale
// after it, so the colour-map row too has a next choice.
const char* const s_answers = R"(query colour map names
Rainbow,Greyscale
end
query default colour map name
Rainbow
end
)";

// The row of the given kind, holding its first choice with a next one below it.
ParamWgt* makeRow(const QString& kind)
{
    // The row is made without a parent; ScrollingPanel then puts it into its panel. A kind that is
    // neither of the first two gives an axis selector.
    ParamWgt* row = nullptr;
    QString value;
    if (kind == QLatin1String("colour map")) {
        row = new ColourMapParamWgt(nullptr, "Colour Map");
        value = QStringLiteral("Rainbow");
    } else if (kind == QLatin1String("variable")) {
        row = new VariableParamWgt(nullptr, "Variable");
        value = QStringLiteral("Pressure");
    } else {
        row = new AxisSelectorParamWgt(nullptr, "Axis");
        value = QStringLiteral("X");
    }
    row->setValue(value);
    return row;
}

// A scrollable panel, taller than its view, with a line edit above the row.
struct ScrollingPanel
{
    // The line edit goes in ahead of the row, which puts it before the row's combos in the tab
    // order. The 2000 pixels of spacing against a height of 200 make sure there is something to
    // scroll.
    explicit ScrollingPanel(ParamWgt* row)
        : row(row)
    {
        before->setObjectName(QStringLiteral("Before"));
        panel.addWidgetToLayout(before, 0);
        panel.addParamWgt(row, true);
        panel.addSpacing(2000);
        panel.resize(300, 200);
        panel.show();
    }

    // Null-checked nowhere: the panel must contain a scroll area, or this crashes.
    QScrollBar* scrollBar() const { return panel.findChild<QScrollArea*>()->verticalScrollBar(); }
    QComboBox* combo(const QString& name) const { return panel.findChild<QComboBox*>(name); }

    ParamPanel panel;
    QLineEdit* before = new QLineEdit;
    ParamWgt* row;
};

} // namespace

class tst_ParamRowCombos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wheelScrollsThePanel_data();
    void wheelScrollsThePanel();
    void focusByTabAndClickOnly_data();
    void focusByTabAndClickOnly();

private:
    void addRows();

    std::unique_ptr<TracedEngine> m_engine;
    // Made after the engine has started, since it needs the port the process listens on.
    std::unique_ptr<EngineInterfaceFixture> m_api;
};

void tst_ParamRowCombos::initTestCase()
{
    m_engine = std::make_unique<TracedEngine>(s_model, s_answers);
    // A failed check leaves initTestCase() at once, so the port of an engine that did not start is
    // never used.
    QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
    m_api = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
}

void tst_ParamRowCombos::cleanupTestCase()
{
    m_engine.reset();
}

// One table serves both tests. The wheel test does not fetch tabFrom.
void tst_ParamRowCombos::addRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("comboName");
    QTest::addColumn<QString>("tabFrom"); // the widget whose Tab leads to the combo

    QTest::newRow("colour map") << "colour map" << "Colour map combo" << "Before";
    QTest::newRow("variable") << "variable" << "Variable Combo" << "Before";
    QTest::newRow("axis selector frame") << "axis selector" << "Frame Combo" << "Before";
    // Tab from the line edit reaches the frame combo first, so the axis combo is entered from
    // there.
    QTest::newRow("axis selector axis") << "axis selector" << "Axis Combo" << "Frame Combo";
}

void tst_ParamRowCombos::wheelScrollsThePanel_data()
{
    addRows();
}

void tst_ParamRowCombos::wheelScrollsThePanel()
{
    QFETCH(QString, kind);
    QFETCH(QString, comboName);

    ScrollingPanel panel(makeRow(kind));
    QVERIFY(zel::test::waitForWindowExposed(&panel.panel));
    QComboBox* combo = panel.combo(comboName);
    QVERIFY(combo);
    // The range is known only after the layout has run, hence the wait.
    QTRY_VERIFY(panel.scrollBar()->maximum() > 0);
    const QString value = panel.row->getValue();
    const int index = combo->currentIndex();
    QVERIFY(index >= 0 && index + 1 < combo->count()); // a notch would have a choice to move to
    // The spies are created after the start value is set, so they count nothing but what the wheel
    // causes.
    QSignalSpy values(panel.row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy strictValues(panel.row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(panel.row, &ParamWgt::stateChanged);

    turnWheel(combo);
    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(panel.row->getValue(), value);
    QCOMPARE(values.count(), 0);
    QCOMPARE(strictValues.count(), 0);
    QCOMPARE(states.count(), 0);
    // The bar starts at 0. A value above it shows that the wheel event passed through the combo to
    // the scroll area.
    QTRY_VERIFY(panel.scrollBar()->value() > 0);
}

void tst_ParamRowCombos::focusByTabAndClickOnly_data()
{
    addRows();
}

void tst_ParamRowCombos::focusByTabAndClickOnly()
{
    QFETCH(QString, kind);
    QFETCH(QString, comboName);
    QFETCH(QString, tabFrom);

    ScrollingPanel panel(makeRow(kind));
    // A widget reports focus only while its window is active.
    QApplication::setActiveWindow(&panel.panel);
    QVERIFY(zel::test::waitForWindowActive(&panel.panel));
    QComboBox* combo = panel.combo(comboName);
    QVERIFY(combo);
    // Strong focus means tab and click. The default of QComboBox adds the wheel, which would let
    // scrolling take the focus away.
    QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);

    panel.before->setFocus();
    QTRY_VERIFY(panel.before->hasFocus());
    turnWheel(combo);
    // Once the panel has scrolled, the wheel event has been handled, so the focus check after it
    // is not made too early.
    QTRY_VERIFY(panel.scrollBar()->value() > 0);
    QVERIFY(panel.before->hasFocus()); // the wheel leaves the focus where it was
    panel.scrollBar()->setValue(0); // the combo back in view for the keys and the click

    QWidget* from = panel.panel.findChild<QWidget*>(tabFrom);
    QVERIFY(from);
    from->setFocus();
    QTRY_VERIFY(from->hasFocus());
    QTest::keyClick(from, Qt::Key_Tab);
    QTRY_VERIFY(combo->hasFocus());

    // Takes the focus off the combo again, so that the click alone has to bring it back.
    panel.before->setFocus();
    QTRY_VERIFY(panel.before->hasFocus());
    QTest::mouseClick(combo, Qt::LeftButton);
    QTRY_VERIFY(combo->view()->isVisible()); // the click opens the popup
    // The open popup holds the focus, so it must close before the combo can be checked.
    combo->hidePopup();
    QTRY_VERIFY(combo->hasFocus());
}

ZEL_TEST_MAIN(tst_ParamRowCombos)
#include "tst_ParamRowCombos.moc"
