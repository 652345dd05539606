#include "ModalAnswerer.h"
#include "SilentEngine.h"
#include "TestMain.h"
#include "TypedNumberModel.h"
#include "UserInput.h"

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
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

enum class Field {
    FloatEditor,
    FloatRow,
    FloatRowWithUnits,
    CompactFloatRow,
    VectorComponent,
    IntegerEditor,
    IntegerRow,
    BoundedIntegerRow,
    SpinBoxSlider,
    BoundedSpinBoxSlider,
    ListRow,
    ListRowWithUnits,
};

// How the text comes into the field.
enum class Entry { Typed, Pasted };

// What ends the edit: a click outside the field, a key, or a click on a panel's Apply.
enum class End { ClickOutside, Tab, Return, Up, Apply };

// One field of each kind in an active window, with a line edit outside it, so
// that clicks and keys reach the widgets as they do for a user.
class FieldWindow
{
public:
    explicit FieldWindow(Field field)
    {
        auto* layout = new QVBoxLayout(&m_window);
        QWidget* widget = make(field);
        layout->addWidget(widget);
        layout->addWidget(m_outside);
        layout->addWidget(m_apply);
        m_window.resize(500, 200);
        // As a panel's Apply does, the button reads the value when it is clicked.
        QObject::connect(m_apply, &QPushButton::clicked, [this] { m_applied = m_value(); });
    }

    bool activate()
    {
        m_window.show();
        m_window.activateWindow();
        return zel::test::waitForWindowActive(&m_window);
    }

    // The widget that takes the keys, with its edit open and its text selected.
    QWidget* startEdit()
    {
        if (m_row) {
            click(m_row->display());
            if (!zel::test::waitFor([&] { return stack() && stack()->getValueEditor()->hasFocus(); }))
                return nullptr;
            stack()->getValueEditor()->selectAll();
            return stack()->getValueEditor();
        }
        m_keys->setFocus();
        if (!zel::test::waitFor([&] { return m_keys->hasFocus(); }))
            return nullptr;
        m_text()->selectAll();
        return m_keys;
    }

    QString shownText() const { return m_row ? stack()->getValueEditor()->text() : m_text()->text(); }

    // Ends the edit with a click outside the field.
    void clickOutside() { click(m_outside); }
    void clickApply() { click(m_apply); }
    // The value the Apply button read, null when it was not clicked.
    QString applied() const { return m_applied; }
    // The spin box, for the wheel; null for a line edit.
    QAbstractSpinBox* spinBox() const { return qobject_cast<QAbstractSpinBox*>(m_keys); }

    // The outside has the focus, and a row has closed its editors.
    bool hasEnded() const { return m_outside->hasFocus() && (!m_row || !stack()); }

    // The focus is in the field that takes the keys, a row's editor opened again.
    bool hasFocusBack() const
    {
        QWidget* focus = QApplication::focusWidget();
        return m_row ? stack() && stack()->getValueEditor() == focus : focus == m_keys;
    }

    QString value() const { return m_value(); }

    // The value the field's changed signal carried last, null when it sent none.
    QString signalled() const
    {
        return m_changes && !m_changes->isEmpty() ? m_changes->last().at(0).toString() : QString();
    }

private:
    static void click(QWidget* widget)
    {
        const QPoint centre = widget->rect().center();
        QTest::mouseMove(widget, centre);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
    }

    FloatWgtStackBase* stack() const { return m_row->findChild<FloatWgtStackBase*>(); }

    QWidget* make(Field field)
    {
        switch (field) {
        case Field::FloatEditor: {
            auto* editor = new FloatValueEditor(&m_window, "editor", false, false);
            editor->setValue(QStringLiteral("7"));
            useLineEdit(editor, [editor] { return editor->getValue(); });
            m_changes = std::make_unique<QSignalSpy>(editor, &FloatValueEditor::valueChanged);
            return editor;
        }
        case Field::FloatRow: {
            auto* row = new FloatParamWgt(false, &m_window, "Picking Tolerance", QString(), false);
            row->setValue(QStringLiteral("7"));
            return useRow(row);
        }
        case Field::FloatRowWithUnits: {
            auto* row = new FloatParamWgt(false, &m_window, "VarMin", QStringLiteral("/SCALAR VARIABLE:Temperature"),
                                          true, true, false, QStringLiteral("Temperature"));
            row->setValue(QStringLiteral("300 [K]"));
            m_changes = std::make_unique<QSignalSpy>(row, QOverload<const QString&>::of(&ParamWgt::valueChanged));
            return useRow(row);
        }
        case Field::CompactFloatRow: {
            auto* row = new SimpleFloatParamWgt(&m_window, "Roughness");
            row->setRange(0, 10000000);
            row->setValue(QStringLiteral("7"));
            auto* editor = row->findChild<FloatValueEditor*>();
            useLineEdit(editor, [row] { return row->getValue(); });
            return row;
        }
        case Field::VectorComponent: {
            auto* row = new Float3ParamWgt(false, &m_window, "Origin");
            row->setValue(QStringLiteral("7, 0, 0"));
            auto* editor = row->findChild<FloatValueEditor*>(QStringLiteral("X Editor"));
            useLineEdit(editor, [row] { return row->getValue(); });
            return row;
        }
        case Field::IntegerEditor: {
            auto* editor = new IntValueEditor(&m_window, "editor");
            editor->setValue(7);
            useSpinBox(editor, [editor] { return editor->getValue(); });
            m_changes = std::make_unique<QSignalSpy>(editor, QOverload<int>::of(&QSpinBox::valueChanged));
            return editor;
        }
        case Field::IntegerRow: {
            auto* row = new IntParamWgt(false, &m_window, "Iterations");
            row->setValue(QStringLiteral("7"));
            useSpinBox(row->valueEditor(), [row] { return row->getValue(); });
            return row;
        }
        case Field::BoundedIntegerRow: {
            auto* row = new IntParamWgt(false, &m_window, "Length");
            row->setRange(1, 10);
            row->setValue(QStringLiteral("7"));
            useSpinBox(row->valueEditor(), [row] { return row->getValue(); });
            return row;
        }
        case Field::SpinBoxSlider: {
            auto* spin = new SpinBoxSlider(-100000, 100000, 1, &m_window, "spin");
            spin->setValue(7);
            useSpinBox(spin, [spin] { return QString::number(spin->value()); });
            return spin;
        }
        case Field::BoundedSpinBoxSlider: {
            auto* spin = new SpinBoxSlider(1, 10, 1, &m_window, "spin");
            spin->setValue(7);
            useSpinBox(spin, [spin] { return QString::number(spin->value()); });
            m_changes = std::make_unique<QSignalSpy>(spin, QOverload<int>::of(&QSpinBox::valueChanged));
            return spin;
        }
        case Field::ListRow: {
            auto* row = new FloatListParamWgt(&m_window, "Levels", QString(), QString(), false);
            row->setValue(QStringLiteral("7"));
            return useRow(row);
        }
        case Field::ListRowWithUnits: {
            auto* row = new FloatListParamWgt(&m_window, "Profile", QStringLiteral("/VECTOR VARIABLE:Profile"),
                                              QStringLiteral("Temperature"), true);
            row->setValue(QStringLiteral("7 [K]"));
            m_changes = std::make_unique<QSignalSpy>(row, QOverload<const QString&>::of(&ParamWgt::valueChanged));
            return useRow(row);
        }
        }
        return nullptr;
    }

    QWidget* useRow(FloatParamWgtBase* row)
    {
        m_row = row;
        m_value = [row] { return row->getValue(); };
        return row;
    }

    void useLineEdit(QLineEdit* edit, std::function<QString()> value)
    {
        m_keys = edit;
        m_text = [edit] { return edit; };
        m_value = std::move(value);
    }

    void useSpinBox(QSpinBox* spin, std::function<QString()> value)
    {
        m_keys = spin;
        m_text = [spin] { return spin->findChild<QLineEdit*>(); };
        m_value = std::move(value);
    }

    QWidget m_window;
    QLineEdit* m_outside = new QLineEdit(&m_window);
    QPushButton* m_apply = new QPushButton(QStringLiteral("Apply"), &m_window);
    QString m_applied;
    FloatParamWgtBase* m_row = nullptr;
    QWidget* m_keys = nullptr;
    std::function<QLineEdit*()> m_text;
    std::function<QString()> m_value;
    std::unique_ptr<QSignalSpy> m_changes;
};

struct EndedEdit
{
    QString shown; // the text as typed, before the edit ends
    QString value;
    QString signalled;
    bool told = false;
    QString message;
    QString applied; // what Apply read, null when the edit did not end with it
};

// Types the text into the field with real keys and ends the edit with a click
// outside, answering the message that may come.
std::optional<EndedEdit> typeAndLeave(Field field, const QString& typed)
{
    FieldWindow window(field);
    if (!window.activate())
        return std::nullopt;
    QWidget* keys = window.startEdit();
    if (!keys)
        return std::nullopt;
    EndedEdit edit;
    QTest::keyClicks(keys, typed);
    edit.shown = window.shownText();
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")), 30000);
    window.clickOutside();
    // The edit has ended once the outside has the focus; after a refusal, once
    // its message is closed and the focus is back in the field.
    const auto ended = [&] { return answer.answered() ? window.hasFocusBack() : window.hasEnded(); };
    if (!zel::test::waitFor(ended, 30000))
        return std::nullopt;
    QCoreApplication::sendPostedEvents();
    edit.value = window.value();
    edit.signalled = window.signalled();
    edit.told = answer.answered();
    edit.message = answer.text();
    return edit;
}

// Enters the text into the field, typed key by key or pasted over its
// selected text, and ends the edit as told, answering the message that may
// come. A message that the model expects is waited for; once the posted
// events are handled, a message the model does not expect has shown too.
std::optional<EndedEdit> enterAndEnd(Field field, const QString& text, Entry entry, End end, bool refusal)
{
    FieldWindow window(field);
    if (!window.activate())
        return std::nullopt;
    QWidget* keys = window.startEdit();
    if (!keys)
        return std::nullopt;
    EndedEdit edit;
    if (entry == Entry::Typed) {
        QTest::keyClicks(keys, text);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    }
    edit.shown = window.shownText();
    ModalAnswerer answer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")), 30000);
    switch (end) {
    case End::ClickOutside: window.clickOutside(); break;
    case End::Apply: window.clickApply(); break;
    case End::Tab: QTest::keyClick(keys, Qt::Key_Tab); break;
    case End::Return: QTest::keyClick(keys, Qt::Key_Return); break;
    case End::Up: QTest::keyClick(keys, Qt::Key_Up); break;
    }
    QCoreApplication::sendPostedEvents();
    // Without the message the model expects, told stays false and the test fails on it.
    if (refusal && zel::test::waitFor([&] { return answer.answered(); }, 30000))
        QCoreApplication::sendPostedEvents();
    edit.value = window.value();
    edit.signalled = window.signalled();
    edit.told = answer.answered();
    edit.message = answer.text();
    edit.applied = window.applied();
    return edit;
}

// The text with its tabs and line ends written out, for a row name.
QString visible(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

// The numbers of a list row's value ("1 [K], 2.5 [K]").
std::vector<double> listNumbers(const QString& value)
{
    std::vector<double> numbers;
    for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers.push_back(QLocale::c().toDouble(item.trimmed().section(QLatin1Char(' '), 0, 0)));
    return numbers;
}

// Equal as the list row writes its numbers: with six significant digits.
bool sameWritten(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
        return QString::number(static_cast<float>(x), 'g', 6) == QString::number(static_cast<float>(y), 'g', 6);
    });
}

// The number a field's value text starts with ("300 [K]" is 300), as the
// float the fields hold.
std::optional<float> leadingNumber(const QString& value)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(value.trimmed().section(QLatin1Char(' '), 0, 0), &ok);
    return ok ? std::optional<float>(static_cast<float>(number)) : std::nullopt;
}

bool isIntegerField(Field field)
{
    return field == Field::IntegerEditor || field == Field::IntegerRow || field == Field::BoundedIntegerRow
        || field == Field::SpinBoxSlider || field == Field::BoundedSpinBoxSlider;
}

// The range of an integer field.
std::pair<double, double> integerRange(Field field)
{
    if (field == Field::BoundedSpinBoxSlider || field == Field::BoundedIntegerRow)
        return {1, 10};
    if (field == Field::SpinBoxSlider)
        return {-100000, 100000};
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

// What the field must end with for a typed text, by the plain model: the
// number meant, held to the field's range, or nullopt for a refused text.
std::optional<double> expectedValue(Field field, const QString& typed)
{
    const std::optional<double> meant = zel::test::meantNumber(typed, isIntegerField(field));
    if (!meant)
        return std::nullopt;
    if (!isIntegerField(field)) {
        if (std::abs(*meant) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(*meant);
    }
    const double whole = std::round(*meant);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    const auto [bottom, top] = integerRange(field);
    return std::clamp(whole, bottom, top);
}

} // namespace

Q_DECLARE_METATYPE(Field)

// A typed number reaches the value the user meant, whichever way they write
// its decimal separator and thousands groups, or it is refused with a message
// and the field keeps its value: it never turns into a third number. The
// fields of several numbers keep the comma as their separator. Each case runs
// in the C locale and again in de_DE.
class tst_TypedNumbers : public QObject
{
    Q_OBJECT

private slots:
    // Without a unit system object, values keep the units they are typed in.
    void initTestCase() { SilentEngine::ensureRegistered(); }
    void typedNumber_data();
    void typedNumber();
    void randomTextAgreesWithModel_data();
    void randomTextAgreesWithModel();
    void pastedText_data();
    void pastedText();
    void stepJudgesTypedText_data();
    void stepJudgesTypedText();
    void keysAgreeWithModel_data();
    void keysAgreeWithModel();
};

void tst_TypedNumbers::typedNumber_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed"); // also the field's text before the edit ends
    QTest::addColumn<QString>("value"); // the field's value once it has ended
    QTest::addColumn<bool>("refused");  // told with a message, the value kept

    const std::pair<const char*, Field> floats[] = {
        {"float editor", Field::FloatEditor},
        {"float row", Field::FloatRow},
        {"compact float row", Field::CompactFloatRow},
        {"vector component", Field::VectorComponent},
        {"float row with units", Field::FloatRowWithUnits},
    };
    for (const auto& [name, field] : floats) {
        const QString prefix = QString::fromLatin1(name) + QLatin1String(": ");
        // The vector's value holds its other components after the one typed;
        // the row with units adds its units.
        QString rest;
        QString kept = QStringLiteral("7");
        if (field == Field::VectorComponent)
            rest = QStringLiteral(" , 0 , 0 ");
        if (field == Field::FloatRowWithUnits) {
            rest = QStringLiteral(" [K]");
            kept = QStringLiteral("300");
        }
        const auto row = [&, field = field](const char* name, const char* typed, const QString& value,
                                            bool refused = false) {
            QTest::newRow(qPrintable(prefix + QLatin1String(name)))
                << field << QString::fromLatin1(typed) << value + rest << refused;
        };
        row("decimal comma", "273,15", "273.15");
        row("comma and exponent", "1,5e3", "1.5e3");
        row("leading comma", ",25", "0.25");
        row("comma before three digits is a decimal comma", "0,125", "0.125");
        row("German thousand and a half", "1.000,5", "1000.5");
        row("English thousand and a half", "1,000.5", "1000.5");
        row("points group thousands", "1.234.567", "1234567");
        row("commas group thousands", "1,234,567", "1234567");
        row("second comma refused", "1,2,3", kept, true);
        row("comma after a point refused", "1.5,2", kept, true);
        row("two points refused", "0.0.2", kept, true);
        row("group of two refused", "1.00,5", kept, true);
        if (field != Field::FloatEditor && field != Field::FloatRowWithUnits && field != Field::CompactFloatRow)
            continue;
        // Keys that belong to a number are never cut away as they are typed:
        // the whole text is read when the edit ends.
        // The compact row holds a number to its range of 0 to 10000000.
        row("minus before a comma", "-,5", field == Field::CompactFloatRow ? QStringLiteral("0") : QStringLiteral("-0.5"));
        row("plus before a comma", "+,5", "+0.5");
        row("comma in the exponent refused", "1e3,5", kept, true);
        row("sign inside refused", "5+5", kept, true);
        row("two minus signs refused", "--5", kept, true);
        row("plus and minus refused", "+-5", kept, true);
        row("two exponent letters refused", "1ee3", kept, true);
        row("exponent without a number refused", "e3", kept, true);
        row("blank between groups refused", "1 000", kept, true);
        row("beyond a double refused", "1e999", kept, true);
        row("beyond a float refused", "4e38", kept, true);
        // A text with no digit is no number, not 0.
        row("lone minus refused", "-", kept, true);
        row("lone plus refused", "+", kept, true);
        row("lone comma refused", ",", kept, true);
        row("lone point refused", ".", kept, true);
        row("minus and comma refused", "-,", kept, true);
        row("comma and blank refused", ", ", kept, true);
        // No key is dropped as it is typed, so that the keys after it never
        // build another number: a text that is no number is refused whole.
        row("product refused", "2*3", kept, true);
        row("function refused", "sin(0,5)", kept, true);
        row("letter before a sum refused", "a+1", kept, true);
        row("product after a decimal comma refused", "1,5*2", kept, true);
        row("constant refused", "2*pi", kept, true);
        row("quotient refused", "1/2", kept, true);
        row("brackets refused", "(5)", kept, true);
        // A unit after the number is never taken as the field's own unit.
        row("unit after the number refused", "10 mm", kept, true);
        row("unit in brackets refused", "10 [mm]", kept, true);
    }
    QTest::newRow("vector component: unit after the number refused")
        << Field::VectorComponent << "10 mm" << "7 , 0 , 0 " << true;
    QTest::newRow("vector component: product refused") << Field::VectorComponent << "2*3" << "7 , 0 , 0 " << true;

    // A whole number holds no fraction: a comma or point before three digits
    // groups thousands, before any other count it is rounded away.
    const std::pair<const char*, Field> integers[] = {
        {"integer editor", Field::IntegerEditor},
        {"integer row", Field::IntegerRow},
        {"spin box with slider", Field::SpinBoxSlider},
    };
    for (const auto& [name, field] : integers) {
        const QString prefix = QString::fromLatin1(name) + QLatin1String(": ");
        const auto row = [&, field = field](const char* name, const char* typed, const char* value,
                                            bool refused = false) {
            QTest::newRow(qPrintable(prefix + QLatin1String(name)))
                << field << QString::fromLatin1(typed) << QString::fromLatin1(value) << refused;
        };
        row("decimal comma", "273,15", "273");
        row("rounded up", "12,5", "13");
        row("point groups thousands", "1.000", "1000");
        row("comma groups thousands", "1,000", "1000");
        row("German groups and fraction", "1.000,5", "1001");
        row("English groups", "1,234", "1234");
        row("whole number", "-27315", "-27315");
        row("second comma refused", "1,5,2", "7", true);
        row("group of two refused", "1.00,5", "7", true);
        row("exponent", "1e3", "1000");
        row("comma in the exponent refused", "1e3,5", "7", true);
        row("beyond a double refused", "1e999", "7", true);
        row("beyond an int refused", "99999999999", "7", true);
        row("sign inside refused", "5+5", "7", true);
        row("two minus signs refused", "--5", "7", true);
        row("blank between groups refused", "1 000", "7", true);
        row("blank between digits refused", "8 7", "7", true);
        row("blanks at the ends", " 5 ", "5");
        row("lone minus refused", "-", "7", true);
        row("lone plus refused", "+", "7", true);
        row("lone comma refused", ",", "7", true);
        row("lone point refused", ".", "7", true);
        row("comma and blank refused", ", ", "7", true);
        row("product refused", "2*3", "7", true);
        row("letter after the digits refused", "5a", "7", true);
        row("unit after the number refused", "10 mm", "7", true);
        row("brackets refused", "(5)", "7", true);
    }
    // A negative number in a box whose range is positive is held to its
    // minimum, never made positive.
    QTest::newRow("spin box with slider of 1 to 10: minus") << Field::BoundedSpinBoxSlider << "-5" << "1" << false;
    QTest::newRow("spin box with slider of 1 to 10: minus and comma")
        << Field::BoundedSpinBoxSlider << "-2,5" << "1" << false;
    QTest::newRow("spin box with slider of 1 to 10: above") << Field::BoundedSpinBoxSlider << "12" << "10" << false;
    QTest::newRow("spin box with slider of 1 to 10: lone minus refused")
        << Field::BoundedSpinBoxSlider << "-" << "7" << true;
    QTest::newRow("spin box with slider: groups above the maximum held to it")
        << Field::SpinBoxSlider << "12.345.678" << "100000" << false;
    // A number above the maximum is held to it, not cut to its first digits.
    QTest::newRow("integer row of 1 to 10: fraction above the maximum")
        << Field::BoundedIntegerRow << "12,5" << "10" << false;
    QTest::newRow("integer row of 1 to 10: digits above the maximum")
        << Field::BoundedIntegerRow << "12" << "10" << false;
    QTest::newRow("integer row of 1 to 10: thousands above the maximum")
        << Field::BoundedIntegerRow << "1.000" << "10" << false;
    QTest::newRow("integer row of 1 to 10: in range") << Field::BoundedIntegerRow << "3,4" << "3" << false;
    QTest::newRow("integer row of 1 to 10: second comma refused")
        << Field::BoundedIntegerRow << "1,2,3" << "7" << true;

    // A list keeps the comma as its separator; each item holds one number.
    QTest::newRow("list row: commas separate") << Field::ListRow << "1,5,2.5" << "1,5,2.5" << false;
    QTest::newRow("list row: item of two points refused") << Field::ListRow << "1,2.5.3" << "7" << true;
    // Every item is judged whole, a repeat included: a count of one or more,
    // "*" and a number.
    const std::pair<const char*, Field> lists[] = {
        {"list row", Field::ListRow},
        {"list row with units", Field::ListRowWithUnits},
    };
    for (const auto& [name, field] : lists) {
        const QString prefix = QString::fromLatin1(name) + QLatin1String(": ");
        const bool units = field == Field::ListRowWithUnits;
        const auto row = [&, field = field](const char* name, const char* typed, const char* plain,
                                            const char* withUnits, bool refused = false) {
            QTest::newRow(qPrintable(prefix + QLatin1String(name)))
                << field << QString::fromLatin1(typed) << QString::fromLatin1(units ? withUnits : plain) << refused;
        };
        row("repeat", "2*3, 1", "3,3,1", "3 [K], 3 [K], 1 [K]");
        row("repeat with blanks", " 2 * 1.5 ,4", "1.5,1.5,4", "1.5 [K], 1.5 [K], 4 [K]");
        row("blank items dropped", "1,,2", "1,2", "1 [K], 2 [K]");
        row("half-typed repeat refused", "5, 2*", "7", "7 [K]", true);
        row("repeat of none refused", "0*7, 1", "7", "7 [K]", true);
        row("repeat without a count refused", "*7", "7", "7 [K]", true);
        row("two stars refused", "2*3*4", "7", "7 [K]", true);
        row("repeat of a letter refused", "2*x", "7", "7 [K]", true);
        row("letter item refused", "1, a", "7", "7 [K]", true);
        row("unit after an item refused", "1, 2 mm", "7", "7 [K]", true);
        row("item beyond a float refused", "1, 4e38", "7", "7 [K]", true);
        row("only commas refused", ", ,", "7", "7 [K]", true);
    }
}

void tst_TypedNumbers::typedNumber()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(bool, refused);

    const std::optional<EndedEdit> edit = typeAndLeave(field, typed);
    QVERIFY(edit);
    QCOMPARE(edit->shown, typed);
    QCOMPARE(edit->value, value);
    QCOMPARE(edit->told, refused);
    if (refused)
        QVERIFY2(edit->message.contains(typed), qPrintable(edit->message));
    // The changed signal, where it came, carried the value the field ended with.
    // A list row's signal carries its shown text, in which runs are compacted.
    if (!edit->signalled.isNull() && field != Field::ListRow && field != Field::ListRowWithUnits)
        QCOMPARE(leadingNumber(edit->signalled), leadingNumber(value));
}

void tst_TypedNumbers::randomTextAgreesWithModel_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("old");

    const std::tuple<const char*, Field, double> fields[] = {
        {"float editor", Field::FloatEditor, 7},
        {"float row with units", Field::FloatRowWithUnits, 300},
        {"integer editor", Field::IntegerEditor, 7},
        {"spin box with slider of 1 to 10", Field::BoundedSpinBoxSlider, 7},
    };
    quint32 seed = 1;
    for (const auto& [name, field, old] : fields) {
        for (const QString& typed : zel::test::typedTexts(seed++, 12)) {
            QTest::newRow(qPrintable(QString::fromLatin1(name) + QLatin1String(": \"") + typed + QLatin1Char('"')))
                << field << typed << old;
        }
    }
}

// Random texts of number keys end in the number the plain model reads, or in
// the old value with a message: never in another number.
void tst_TypedNumbers::randomTextAgreesWithModel()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(double, old);

    const std::optional<EndedEdit> edit = typeAndLeave(field, typed);
    QVERIFY(edit);
    QCOMPARE(edit->shown, typed);
    const std::optional<double> expected = expectedValue(field, typed);
    QCOMPARE(edit->told, !expected.has_value());
    if (edit->told)
        QVERIFY2(edit->message.contains(typed.trimmed()), qPrintable(edit->message));
    const float value = static_cast<float>(expected.value_or(old));
    QCOMPARE(leadingNumber(edit->value), std::optional<float>(value));
    if (edit->signalled.isNull())
        QCOMPARE(value, static_cast<float>(old));
    else
        QCOMPARE(leadingNumber(edit->signalled), std::optional<float>(value));
}

void tst_TypedNumbers::pastedText_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("refused");

    // A line or a cell copied with its line end or tab: the white space at
    // the ends is dropped, never the whole paste.
    QTest::newRow("float editor: line end") << Field::FloatEditor << "42.5\n" << "42.5" << false;
    QTest::newRow("float editor: carriage return and line end") << Field::FloatEditor << "42,5\r\n" << "42.5" << false;
    QTest::newRow("float editor: tab before") << Field::FloatEditor << "\t42.5" << "42.5" << false;
    QTest::newRow("float row with units: tabs around")
        << Field::FloatRowWithUnits << "\t1.000,5\t" << "1000.5 [K]" << false;
    QTest::newRow("vector component: line end") << Field::VectorComponent << "42.5\n" << "42.5 , 0 , 0 " << false;
    QTest::newRow("list row: line end") << Field::ListRow << "1, 2.5\n" << "1,2.5" << false;
    QTest::newRow("list row with units: line end after a repeat")
        << Field::ListRowWithUnits << "2*3\n" << "3 [K], 3 [K]" << false;
    QTest::newRow("integer editor: line end") << Field::IntegerEditor << "42\n" << "42" << false;
    QTest::newRow("integer row: tab and line end") << Field::IntegerRow << "\t1.000\r\n" << "1000" << false;
    QTest::newRow("spin box with slider: line end") << Field::SpinBoxSlider << "-12\n" << "-12" << false;
    // Inside the text, white space splits it: refused with the message.
    QTest::newRow("float editor: tab inside refused") << Field::FloatEditor << "4\t2" << "7" << true;
    QTest::newRow("float editor: line inside refused") << Field::FloatEditor << "4\n2\n" << "7" << true;
    QTest::newRow("integer editor: tab inside refused") << Field::IntegerEditor << "4\t2" << "7" << true;
    QTest::newRow("float editor: product refused") << Field::FloatEditor << "2*3\n" << "7" << true;
    QTest::newRow("list row: item no number refused") << Field::ListRow << "1\tx\n" << "7" << true;
}

// A pasted text is judged as a typed one: never dropped without a word.
void tst_TypedNumbers::pastedText()
{
    QFETCH(Field, field);
    QFETCH(QString, pasted);
    QFETCH(QString, value);
    QFETCH(bool, refused);

    for (const End end : {End::ClickOutside, End::Return}) {
        const std::optional<EndedEdit> edit = enterAndEnd(field, pasted, Entry::Pasted, end, refused);
        QVERIFY(edit);
        QCOMPARE(edit->shown, pasted);
        QCOMPARE(edit->value, value);
        QCOMPARE(edit->told, refused);
        if (refused)
            QVERIFY2(edit->message.simplified().contains(pasted.simplified()), qPrintable(edit->message));
    }
}

void tst_TypedNumbers::stepJudgesTypedText_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("read"); // the number the step starts from
    QTest::addColumn<bool>("refused");

    const std::pair<const char*, Field> boxes[] = {
        {"spin box with slider of 1 to 10", Field::BoundedSpinBoxSlider},
        {"integer row of 1 to 10", Field::BoundedIntegerRow},
        {"integer editor", Field::IntegerEditor},
    };
    for (const auto& [name, field] : boxes) {
        const QString prefix = QString::fromLatin1(name) + QLatin1String(": ");
        const auto row = [&, field = field](const char* name, const char* typed, int read, bool refused = false) {
            QTest::newRow(qPrintable(prefix + QLatin1String(name)))
                << field << QString::fromLatin1(typed) << read << refused;
        };
        // The box starts at 7, which a refused text leaves.
        row("digits", "3", 3);
        row("blank between digits refused, no step", "8 7", 7, true);
        row("product refused, no step", "2*3", 7, true);
        row("unit refused, no step", "3 mm", 7, true);
        row("second comma refused, no step", "1,2,3", 7, true);
        row("lone minus refused, no step", "-", 7, true);
        row("decimal comma rounded", "2,5", 3);
        row("blanks around", " 4 ", 4);
    }
    QTest::newRow("spin box with slider of 1 to 10: above held to the range")
        << Field::BoundedSpinBoxSlider << "12" << 10 << false;
}

// Up, Down, Page Up and the wheel step from the number typed, judged as the
// end of the edit judges it; a text that is no number is refused with the
// message, the old value kept and no step taken.
void tst_TypedNumbers::stepJudgesTypedText()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(int, read);
    QFETCH(bool, refused);

    const auto [bottom, top] = integerRange(field);
    const std::pair<const char*, int> steps[] = {{"Up", 1}, {"Down", -1}, {"Page Up", 10}, {"wheel", 1}};
    for (const auto& [name, step] : steps) {
        FieldWindow window(field);
        QVERIFY(window.activate());
        QWidget* keys = window.startEdit();
        QVERIFY(keys);
        QTest::keyClicks(keys, typed);
        QCOMPARE(window.shownText(), typed);
        ModalAnswerer answer(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")),
                             30000);
        const QLatin1String how(name);
        if (how == QLatin1String("Up"))
            QTest::keyClick(keys, Qt::Key_Up);
        else if (how == QLatin1String("Down"))
            QTest::keyClick(keys, Qt::Key_Down);
        else if (how == QLatin1String("Page Up"))
            QTest::keyClick(keys, Qt::Key_PageUp);
        else
            QVERIFY(turnWheel(window.spinBox(), 120));
        QCoreApplication::sendPostedEvents();
        if (refused)
            QVERIFY2(zel::test::waitFor([&] { return answer.answered(); }, 30000), name);
        QCoreApplication::sendPostedEvents();
        QVERIFY2(answer.answered() == refused, name);
        if (refused)
            QVERIFY2(answer.text().contains(typed), qPrintable(answer.text()));
        const double expected = refused ? read : std::clamp(double(read) + step, bottom, top);
        QVERIFY2(window.value() == QString::number(expected, 'f', 0), qPrintable(how + QLatin1String(": ") + window.value()));
    }
}

void tst_TypedNumbers::keysAgreeWithModel_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");

    const std::pair<const char*, Field> fields[] = {
        {"float editor", Field::FloatEditor},
        {"float row with units", Field::FloatRowWithUnits},
        {"float list with units", Field::ListRowWithUnits},
        {"integer row", Field::IntegerRow},
        {"spin box with slider of 1 to 10", Field::BoundedSpinBoxSlider},
    };
    const std::pair<const char*, End> ends[] = {
        {"Tab", End::Tab}, {"Return", End::Return}, {"Up", End::Up}, {"Apply", End::Apply}};
    // A repeat of thousands of items is typed rarely and says nothing more.
    const QRegularExpression longRepeat(QStringLiteral("\\d{4,}\\s*\\*"));
    quint32 seed = 100;
    for (const auto& [fieldName, field] : fields) {
        for (const auto& [endName, end] : ends) {
            if (end == End::Up && !isIntegerField(field))
                continue; // Up is no end for a line edit
            for (const Entry entry : {Entry::Typed, Entry::Pasted}) {
                for (const QString& text : zel::test::keyTexts(seed++, 5, entry == Entry::Pasted)) {
                    if (field == Field::ListRowWithUnits && text.contains(longRepeat))
                        continue;
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3: \"%4\"")
                                                 .arg(QLatin1String(fieldName),
                                                      QLatin1String(entry == Entry::Typed ? "typed" : "pasted"),
                                                      QLatin1String(endName), visible(text))))
                        << field << int(entry) << int(end) << text;
                }
            }
        }
    }
}

// Random texts of every printable key, tab and line end, typed or pasted, end
// in the number the plain model reads, or in a refusal with one message and
// the old value kept: never in another number, and never in an empty list.
void tst_TypedNumbers::keysAgreeWithModel()
{
    QFETCH(Field, field);
    QFETCH(int, entry);
    QFETCH(int, end);
    QFETCH(QString, text);

    const bool list = field == Field::ListRowWithUnits;
    const bool integer = isIntegerField(field);
    const std::optional<std::vector<double>> meantItems = list ? zel::test::meantList(text) : std::nullopt;
    std::optional<double> meant;
    if (!list)
        meant = expectedValue(field, text);
    if (integer && meant && End(end) == End::Up) {
        meant = std::min(*meant + 1, integerRange(field).second);
    }
    const bool refusal = list ? !meantItems : !meant;

    const std::optional<EndedEdit> edit = enterAndEnd(field, text, Entry(entry), End(end), refusal);
    QVERIFY(edit);
    QCOMPARE(edit->shown, text);
    QCOMPARE(edit->told, refusal);
    if (refusal)
        QVERIFY2(edit->message.simplified().contains(text.simplified()), qPrintable(edit->message));
    if (list) {
        const std::vector<double> expected = meantItems.value_or(std::vector<double>{7});
        QVERIFY2(sameWritten(listNumbers(edit->value), expected), qPrintable(edit->value));
        QVERIFY(!edit->value.isEmpty());
    } else {
        const double old = field == Field::FloatRowWithUnits ? 300 : 7;
        QCOMPARE(leadingNumber(edit->value), std::optional<float>(static_cast<float>(meant.value_or(old))));
        if (!edit->signalled.isNull())
            QCOMPARE(leadingNumber(edit->signalled), leadingNumber(edit->value));
    }
    // Apply, where it ran, read the value the edit ended with.
    if (End(end) == End::Apply && !edit->applied.isNull())
        QCOMPARE(edit->applied, edit->value);
}

ZEL_TEST_MAIN_WITH(QApplication, tst_TypedNumbers, zel::test::Locales::CAndDecimalComma)
#include "tst_TypedNumbers.moc"
