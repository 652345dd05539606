#include "ModalAnswerer.h"
#include "SilentEngine.h"
#include "TestMain.h"

#include "numeric/RefusedNumber.h"

#include <zel/Float3ParamWgt.h>
#include <zel/FloatListParamWgt.h>
#include <zel/FloatParamWgt.h>
#include <zel/FloatValueEditor.h>
#include <zel/FloatWgtStackBase.h>
#include <zel/IntParamWgt.h>
#include <zel/IntValueEditor.h>
#include <zel/LineDisplayWgt.h>
#include <zel/SimpleFloatParamWgt.h>
#include <zel/SpinBoxSlider.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

enum class Field {
    FloatEditor,
    FloatRow,
    FloatRowWithUnits,
    CompactFloatRow,
    VectorComponent,
    ListRow,
    IntegerEditor,
    IntegerRow,
    SpinBoxSlider,
};

enum class EditEnd { Tab, ShiftTab, Return, ClickOutside };

void clickCentre(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QTest::mouseMove(widget, centre);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

// One number field of a kind in an active window, after a float row and
// before a line edit. The
// field holds 7 (a row with units, 300 K) when the test begins.
class FieldWindow
{
public:
    explicit FieldWindow(Field field)
    {
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_before);
        layout->addWidget(make(field));
        layout->addWidget(m_after);
        m_window.resize(500, 200);
    }

    bool activate()
    {
        m_window.show();
        m_window.activateWindow();
        return zel::test::waitForWindowActive(&m_window);
    }

    // Opens the edit as a click does; the line edit that then takes the keys,
    // or null.
    QLineEdit* startEdit()
    {
        clickCentre(m_row ? m_row->display() : m_keys);
        return zel::test::waitFor([this] { return focusedText(); }) ? focusedText() : nullptr;
    }

    // Opens the edit and types `text` over the whole of it, as a user who
    // clicks into the field and types; the line edit, or null.
    QLineEdit* typeOver(const QString& text)
    {
        QLineEdit* keys = startEdit();
        if (keys) {
            keys->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), text);
        }
        return keys;
    }

    // The field's line edit when the focus is in the field, null otherwise:
    // what the next key the user types reaches.
    QLineEdit* focusedText() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (m_row) {
            auto* stack = m_row->findChild<FloatWgtStackBase*>();
            return stack && stack->getValueEditor() == focus ? stack->getValueEditor() : nullptr;
        }
        if (focus != m_keys)
            return nullptr;
        return qobject_cast<QLineEdit*>(focus) ? qobject_cast<QLineEdit*>(focus) : focus->findChild<QLineEdit*>();
    }

    void end(EditEnd how)
    {
        switch (how) {
        case EditEnd::Tab: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); break;
        case EditEnd::ShiftTab: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); break;
        case EditEnd::Return: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
        case EditEnd::ClickOutside: clickCentre(m_after); break;
        }
    }

    QString value() const { return m_value(); }
    QWidget* widget() { return &m_window; }

private:
    QWidget* make(Field field)
    {
        switch (field) {
        case Field::FloatEditor: {
            auto* editor = new FloatValueEditor(&m_window, "editor", false, false);
            editor->setValue(QStringLiteral("7"));
            m_keys = editor;
            m_value = [editor] { return editor->getValue(); };
            return editor;
        }
        case Field::FloatRow:
            return useRow(new FloatParamWgt(false, &m_window, "Picking Tolerance", QString(), false), "7");
        case Field::FloatRowWithUnits:
            return useRow(new FloatParamWgt(false, &m_window, "VarMin", QStringLiteral("/SCALAR VARIABLE:Temperature"),
                                            true, true, false, QStringLiteral("Temperature")),
                          "300 [K]");
        case Field::CompactFloatRow: {
            auto* row = new SimpleFloatParamWgt(&m_window, "Roughness");
            row->setRange(-10000000, 10000000);
            row->setValue(QStringLiteral("7"));
            m_keys = row->findChild<FloatValueEditor*>();
            m_value = [row] { return row->getValue(); };
            return row;
        }
        case Field::VectorComponent: {
            auto* row = new Float3ParamWgt(false, &m_window, "Origin");
            row->setValue(QStringLiteral("7, 0, 0"));
            m_keys = row->findChild<FloatValueEditor*>(QStringLiteral("X Editor"));
            m_value = [row] { return row->getValue(); };
            return row;
        }
        case Field::ListRow:
            return useRow(new FloatListParamWgt(&m_window, "Levels", QString(), QString(), false), "7");
        case Field::IntegerEditor: {
            auto* editor = new IntValueEditor(&m_window, "editor");
            editor->setValue(7);
            m_keys = editor;
            m_value = [editor] { return editor->getValue(); };
            return editor;
        }
        case Field::IntegerRow: {
            auto* row = new IntParamWgt(false, &m_window, "Iterations");
            row->setValue(QStringLiteral("7"));
            m_keys = row->valueEditor();
            m_value = [row] { return row->getValue(); };
            return row;
        }
        case Field::SpinBoxSlider: {
            auto* spin = new ::SpinBoxSlider(-100000, 100000, 1, &m_window, "spin");
            spin->setValue(7);
            m_keys = spin;
            m_value = [spin] { return QString::number(spin->value()); };
            return spin;
        }
        }
        return nullptr;
    }

    QWidget* useRow(FloatParamWgtBase* row, const char* value)
    {
        row->setValue(QString::fromLatin1(value));
        m_row = row;
        m_value = [row] { return row->getValue(); };
        return row;
    }

    QWidget m_window;
    // Shift+Tab into a row opens its editor, which takes the focus.
    FloatParamWgt* m_before = new FloatParamWgt(false, &m_window, "VarMin", QString(), false);
    QLineEdit* m_after = new QLineEdit(&m_window);
    FloatParamWgtBase* m_row = nullptr;
    QWidget* m_keys = nullptr; // the field that takes the keys, when it is no row with a display
    std::function<QString()> m_value;
};

// The number a value text starts with ("300 [K]" and "4 , 0 , 0" give 300 and 4).
QString leadingNumber(const QString& value)
{
    return value.trimmed().section(QLatin1Char(' '), 0, 0);
}

} // namespace

Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(EditEnd)

// Where a refused number leaves the user: once its message is closed, the
// focus is back in the field with its text selected, whichever way the edit
// ended, so that the next keys correct it.
class tst_RefusedNumber : public QObject
{
    Q_OBJECT

private slots:
    // Without a unit system object, values keep the units they are typed in.
    void initTestCase() { SilentEngine::ensureRegistered(); }
    void focusComesBackToTheRefusedField_data();
    void focusComesBackToTheRefusedField();
    void actionStopsUntilTheMessageIsClosed();
    void fieldKinds_data();
    void anotherWindowLeavesTheTypedText_data() { fieldKinds_data(); }
    void anotherWindowLeavesTheTypedText();
    void contextMenuLeavesTheEditOpen_data() { fieldKinds_data(); }
    void contextMenuLeavesTheEditOpen();
    void oneMessageAtATimeNamingTheField();
    void droppedEditTellsNothing_data() { fieldKinds_data(); }
    void droppedEditTellsNothing();
    void goneObjectsEditTellsNothing_data() { fieldKinds_data(); }
    void goneObjectsEditTellsNothing();
    void closedWindowTellsNothing_data() { fieldKinds_data(); }
    void closedWindowTellsNothing();
};

void tst_RefusedNumber::focusComesBackToTheRefusedField_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<EditEnd>("end");

    const std::tuple<const char*, Field, const char*, const char*> fields[] = {
        {"float editor", Field::FloatEditor, "5+5", "7"},
        {"float row", Field::FloatRow, "5+5", "7"},
        {"float row with units", Field::FloatRowWithUnits, "5+5", "300"},
        {"compact float row", Field::CompactFloatRow, "5+5", "7"},
        {"vector component", Field::VectorComponent, "5+5", "7"},
        {"float list", Field::ListRow, "1,2.5.3", "7"},
        {"integer editor", Field::IntegerEditor, "5+5", "7"},
        {"integer row", Field::IntegerRow, "5+5", "7"},
        {"spin box with slider", Field::SpinBoxSlider, "5+5", "7"},
    };
    const std::pair<const char*, EditEnd> ends[] = {
        {"Tab", EditEnd::Tab},
        {"Shift+Tab", EditEnd::ShiftTab},
        {"Return", EditEnd::Return},
        {"click outside", EditEnd::ClickOutside}};
    for (const auto& [name, field, typed, kept] : fields) {
        for (const auto& [endName, end] : ends) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(endName))))
                << field << QString::fromLatin1(typed) << QString::fromLatin1(kept) << end;
        }
    }
}

void tst_RefusedNumber::focusComesBackToTheRefusedField()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(EditEnd, end);

    FieldWindow window(field);
    QVERIFY(window.activate());
    QLineEdit* keys = window.typeOver(typed);
    QVERIFY(keys);
    QCOMPARE(keys->text(), typed);

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    window.end(end);
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(typed), qPrintable(answer.text()));
    QTRY_VERIFY(window.focusedText());
    QCOMPARE(window.focusedText()->text(), kept);
    QCOMPARE(window.focusedText()->selectedText(), kept);

    // The next key replaces the refused number's text, and the edit takes it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QCOMPARE(window.focusedText()->text(), QStringLiteral("4"));
    window.end(EditEnd::ClickOutside);
    QTRY_VERIFY(!window.focusedText());
    QCOMPARE(leadingNumber(window.value()), QStringLiteral("4"));
}

// An action asks once the edit under way has ended: a refusal stops it until
// its message has been closed, and only the refusal it was told of.
void tst_RefusedNumber::actionStopsUntilTheMessageIsClosed()
{
    FieldWindow window(Field::FloatEditor);
    QVERIFY(window.activate());
    QLineEdit* keys = window.startEdit();
    QVERIFY(keys);
    QVERIFY(!zel::refusedNumberStopsAction()); // an edit under way with a number in it
    keys->selectAll();
    QTest::keyClicks(keys, QStringLiteral("5+5"));

    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    QVERIFY(zel::refusedNumberStopsAction()); // the edit ends here, with the focus still in the field
    QCOMPARE(keys->text(), QStringLiteral("7"));
    QVERIFY(zel::refusedNumberStopsAction()); // until the message is closed
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!zel::refusedNumberStopsAction());
    QTRY_COMPARE(window.focusedText(), keys);
}


void tst_RefusedNumber::fieldKinds_data()
{
    QTest::addColumn<Field>("field");
    QTest::newRow("float editor") << Field::FloatEditor;
    QTest::newRow("float row") << Field::FloatRow;
    QTest::newRow("float row with units") << Field::FloatRowWithUnits;
    QTest::newRow("compact float row") << Field::CompactFloatRow;
    QTest::newRow("vector component") << Field::VectorComponent;
    QTest::newRow("float list") << Field::ListRow;
    QTest::newRow("integer editor") << Field::IntegerEditor;
    QTest::newRow("integer row") << Field::IntegerRow;
    QTest::newRow("spin box with slider") << Field::SpinBoxSlider;
}

// Another application taking the activation (a second top-level window
// stands in for it) ends no edit: the typed text stays as it is, no message
// takes that application's keys, and the user goes on where the edit was
// left. Tab, back in the window, judges the text.
void tst_RefusedNumber::anotherWindowLeavesTheTypedText()
{
    QFETCH(Field, field);

    FieldWindow window(field);
    QVERIFY(window.activate());
    QLineEdit* keys = window.typeOver(QStringLiteral("-"));
    QVERIFY(keys);

    QWidget terminal;
    auto* line = new QLineEdit(&terminal);
    new QVBoxLayout(&terminal);
    terminal.layout()->addWidget(line);
    terminal.show();
    terminal.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&terminal));
    QTest::keyClicks(line, QStringLiteral("echo hi"));
    QTest::keyClick(line, Qt::Key_Space);
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(line->text(), QStringLiteral("echo hi "));
    QVERIFY(!zel::refusedNumberStopsAction()); // nothing refused, and the edit in the other window goes on
    QCOMPARE(keys->text(), QStringLiteral("-"));

    QVERIFY(window.activate());
    QTRY_COMPARE(window.focusedText(), keys);
    QCOMPARE(keys->text(), QStringLiteral("-"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    window.end(EditEnd::ClickOutside);
    QTRY_VERIFY(!window.focusedText());
    QCOMPARE(leadingNumber(window.value()), QStringLiteral("-5"));

    // A refused text too waits for the user in its own window.
    keys = window.typeOver(QStringLiteral("5+5"));
    QVERIFY(keys);
    terminal.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&terminal));
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!zel::refusedNumberStopsAction()); // Apply in the other window leaves the text alone
    QCOMPARE(keys->text(), QStringLiteral("5+5"));
    QVERIFY(window.activate());
    QTRY_COMPARE(window.focusedText(), keys);
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    window.end(EditEnd::Tab);
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(QLatin1String("5+5")), qPrintable(answer.text()));
    QTRY_VERIFY(window.focusedText());
    QCOMPARE(leadingNumber(window.value()), QStringLiteral("-5"));
}

// The field's own context menu (here its Select All) leaves the edit as it
// was: no message, and the keys after it go on with the edit.
void tst_RefusedNumber::contextMenuLeavesTheEditOpen()
{
    QFETCH(Field, field);

    FieldWindow window(field);
    QVERIFY(window.activate());
    QLineEdit* keys = window.typeOver(QStringLiteral("abc"));
    QVERIFY(keys);

    bool chosen = false;
    const auto chooseSelectAll = [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Select All"))) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                chosen = true;
                return true;
            }
        }
        return false;
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!chosen)
            chooseSelectAll();
        else if (QWidget* popup = QApplication::activePopupWidget())
            popup->close(); // a click the menu did not take: the test then fails on the text
    });
    poll.start(5);
    QWidget* target = QApplication::focusWidget();
    const QPoint centre = target->rect().center();
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, centre);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, centre, target->mapToGlobal(centre));
    QApplication::sendEvent(target, &menuEvent); // a spin box runs its menu here
    QTRY_VERIFY(chosen);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, centre);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    // The offscreen platform may leave the window inactive after a pop-up.
    QVERIFY(window.activate());
    QTRY_COMPARE(window.focusedText(), keys);
    QCOMPARE(keys->text(), QStringLiteral("abc"));
    QCOMPARE(keys->selectedText(), QStringLiteral("abc"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    window.end(EditEnd::Tab);
    QTRY_VERIFY(!window.focusedText());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!zel::refusedNumberStopsAction());
    QCOMPARE(leadingNumber(window.value()), QStringLiteral("42"));
}

// Typing fast through two fields: the second refusal waits until the first
// message is closed, and each message names its field.
void tst_RefusedNumber::oneMessageAtATimeNamingTheField()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new FloatParamWgt(false, &window, "VarMin", QString(), false);
    auto* second = new FloatParamWgt(false, &window, "VarMax", QString(), false);
    first->setValue(QStringLiteral("1"));
    second->setValue(QStringLiteral("2"));
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    QVERIFY(zel::test::waitForWindowActive(&window));

    clickCentre(first->display());
    QTRY_VERIFY(first->findChild<FloatWgtStackBase*>());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // The keys arrive before the events that would show a message.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1+1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2+2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    QStringList messages;
    int mostOpen = 0;
    const auto answerOne = [&] {
        return new ModalAnswerer(
            QStringLiteral("ErrorMessage"),
            [&](QWidget* box) {
                int open = 0;
                for (QWidget* widget : QApplication::topLevelWidgets())
                    open += widget->objectName() == QLatin1String("ErrorMessage") && widget->isVisible();
                mostOpen = std::max(mostOpen, open);
                QTest::keyClick(box, Qt::Key_Return);
            },
            30000);
    };
    std::unique_ptr<ModalAnswerer> answer(answerOne());
    QTRY_VERIFY_WITH_TIMEOUT(answer->answered(), 30000);
    messages << answer->text();
    answer.reset(answerOne());
    QTRY_VERIFY_WITH_TIMEOUT(answer->answered(), 30000);
    messages << answer->text();
    QCOMPARE(mostOpen, 1);
    QVERIFY2(messages[0].startsWith(QLatin1String("VarMin: ")) && messages[0].contains(QLatin1String("1+1")),
             qPrintable(messages[0]));
    QVERIFY2(messages[1].startsWith(QLatin1String("VarMax: ")) && messages[1].contains(QLatin1String("2+2")),
             qPrintable(messages[1]));
    QTRY_VERIFY(!zel::refusedNumberStopsAction());
    QCOMPARE(first->getValue(), QStringLiteral("1"));
    QCOMPARE(second->getValue(), QStringLiteral("2"));
}

// An action that leaves without keeping (Cancel, Reset) drops the typed
// text: no message, the kept value back, and a refusal whose message had not
// come yet is not told.
void tst_RefusedNumber::droppedEditTellsNothing()
{
    QFETCH(Field, field);

    FieldWindow window(field);
    QVERIFY(window.activate());
    QLineEdit* keys = window.startEdit();
    QVERIFY(keys);
    keys->selectAll();
    const QString kept = keys->text();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5+5"));
    zel::dropEdits(window.widget());
    QCOMPARE(keys->text(), kept);
    QVERIFY(!zel::refusedNumberStopsAction());

    // Refused by a click whose button then drops the edit.
    keys->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5+5"));
    window.end(EditEnd::ClickOutside);
    zel::dropEdits(window.widget());
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!zel::refusedNumberStopsAction());
    QCOMPARE(leadingNumber(window.value()), kept);
}

// The edit under way of an object that goes away ends untold, the kept value
// back; a refusal of an edit the user had ended is still told.
void tst_RefusedNumber::goneObjectsEditTellsNothing()
{
    QFETCH(Field, field);

    FieldWindow window(field);
    QVERIFY(window.activate());
    QLineEdit* keys = window.startEdit();
    QVERIFY(keys);
    keys->selectAll();
    const QString kept = keys->text();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5+5"));
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); },
                         30000);
    zel::dropEditsUnderWay(*window.widget());
    QCOMPARE(keys->text(), kept);
    QVERIFY(!zel::editUnderWayIn(*window.widget()));
    QVERIFY(!zel::refusedNumberStopsAction());
    QVERIFY(!answer.answered());

    keys->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6+6"));
    window.end(EditEnd::ClickOutside);
    zel::dropEditsUnderWay(*window.widget());
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 30000);
    QVERIFY2(answer.text().contains(QLatin1String("6+6")), qPrintable(answer.text()));
}

// Closing the window (its close button, Quit) asks nothing about a number
// being typed in it.
void tst_RefusedNumber::closedWindowTellsNothing()
{
    QFETCH(Field, field);

    FieldWindow window(field);
    QVERIFY(window.activate());
    QLineEdit* keys = window.typeOver(QStringLiteral("5+5"));
    QVERIFY(keys);
    window.widget()->close();
    QCoreApplication::processEvents(); // a message would come now
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!zel::refusedNumberStopsAction());
}

ZEL_TEST_MAIN_WITH(QApplication, tst_RefusedNumber, zel::test::Locales::COnly)
#include "tst_RefusedNumber.moc"
