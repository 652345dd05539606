#include "TestMain.h"

#include <zel/EngineInterface.h>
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
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// An engine without a unit system object: values keep the units they are typed in.
class PlainEngine : public EngineInterface
{
public:
    static PlainEngine& instance()
    {
        static PlainEngine* engine = new PlainEngine;
        return *engine;
    }
    void sendKSL(const QString&) override {}
};

enum class Field {
    FloatEditor,
    FloatRow,
    FloatRowWithUnits,
    CompactFloatRow,
    VectorComponent,
    IntegerRow,
    SpinBoxSlider,
    ListRow,
};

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
        m_window.resize(500, 200);
    }

    bool activate()
    {
        m_window.show();
        m_window.activateWindow();
        return QTest::qWaitForWindowActive(&m_window);
    }

    // The widget that takes the keys, with its edit open and its text selected.
    QWidget* startEdit()
    {
        if (m_row) {
            click(m_row->display());
            if (!QTest::qWaitFor([&] { return stack() && stack()->getValueEditor()->hasFocus(); }))
                return nullptr;
            stack()->getValueEditor()->selectAll();
            return stack()->getValueEditor();
        }
        m_keys->setFocus();
        if (!QTest::qWaitFor([&] { return m_keys->hasFocus(); }))
            return nullptr;
        m_text()->selectAll();
        return m_keys;
    }

    QString shownText() const { return m_row ? stack()->getValueEditor()->text() : m_text()->text(); }

    // Ends the edit with a click outside the field.
    bool finishEdit()
    {
        click(m_outside);
        return QTest::qWaitFor([&] { return m_outside->hasFocus() && (!m_row || !stack()); });
    }

    QString value() const { return m_value(); }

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
            useLineEdit(editor, [editor] { return editor->getValue(); });
            return editor;
        }
        case Field::FloatRow:
            return useRow(new FloatParamWgt(false, &m_window, "Picking Tolerance", QString(), false));
        case Field::FloatRowWithUnits: {
            auto* row = new FloatParamWgt(false, &m_window, "VarMin", QStringLiteral("/SCALAR VARIABLE:Temperature"),
                                          true, true, false, QStringLiteral("Temperature"));
            row->setValue(QStringLiteral("300 [K]"));
            return useRow(row);
        }
        case Field::CompactFloatRow: {
            auto* row = new SimpleFloatParamWgt(&m_window, "Roughness");
            row->setRange(0, 10000);
            auto* editor = row->findChild<FloatValueEditor*>();
            useLineEdit(editor, [row] { return row->getValue(); });
            return row;
        }
        case Field::VectorComponent: {
            auto* row = new Float3ParamWgt(false, &m_window, "Origin");
            auto* editor = row->findChild<FloatValueEditor*>(QStringLiteral("X Editor"));
            useLineEdit(editor, [row] { return row->getValue(); });
            return row;
        }
        case Field::IntegerRow: {
            auto* row = new IntParamWgt(false, &m_window, "Iterations");
            useSpinBox(row->valueEditor(), [row] { return row->getValue(); });
            return row;
        }
        case Field::SpinBoxSlider: {
            auto* spin = new SpinBoxSlider(-100000, 100000, 1, &m_window, "spin");
            useSpinBox(spin, [spin] { return QString::number(spin->value()); });
            return spin;
        }
        case Field::ListRow:
            return useRow(new FloatListParamWgt(&m_window, "Levels", QString(), QString(), false));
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
    FloatParamWgtBase* m_row = nullptr;
    QWidget* m_keys = nullptr;
    std::function<QLineEdit*()> m_text;
    std::function<QString()> m_value;
};

} // namespace

Q_DECLARE_METATYPE(Field)

// What a user of a decimal-comma locale types by habit reaches the value they
// meant, in every field that holds one number, while the fields of several
// numbers keep the comma as their separator. Each case runs in the C locale
// and again in de_DE.
class tst_TypedNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PlainEngine::instance(); }
    void typedComma_data();
    void typedComma();
};

void tst_TypedNumbers::typedComma_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the field's text before the edit ends
    QTest::addColumn<QString>("value"); // the field's value once it has ended

    const std::pair<const char*, Field> floats[] = {
        {"float editor", Field::FloatEditor},
        {"float row", Field::FloatRow},
        {"compact float row", Field::CompactFloatRow},
        {"vector component", Field::VectorComponent},
    };
    for (const auto& [name, field] : floats) {
        const QString prefix = QString::fromLatin1(name) + QLatin1String(": ");
        // The vector's value holds its other components after the one typed.
        const QString rest = field == Field::VectorComponent ? QStringLiteral(" , 0 , 0 ") : QString();
        QTest::newRow(qPrintable(prefix + "decimal comma")) << field << "273,15" << "273.15" << "273.15" + rest;
        QTest::newRow(qPrintable(prefix + "comma and exponent")) << field << "1,5e3" << "1.5e3" << "1.5e3" + rest;
        QTest::newRow(qPrintable(prefix + "second comma refused")) << field << "1,5,2" << "1.52" << "1.52" + rest;
        QTest::newRow(qPrintable(prefix + "leading comma")) << field << ",25" << ".25" << "0.25" + rest;
    }
    QTest::newRow("float row with units: decimal comma")
        << Field::FloatRowWithUnits << "273,15" << "273.15" << "273.15 [K]";
    QTest::newRow("float row with units: comma and exponent")
        << Field::FloatRowWithUnits << "1,5e3" << "1.5e3" << "1.5e3 [K]";
    QTest::newRow("float row with units: second comma refused")
        << Field::FloatRowWithUnits << "0,0,2" << "0.02" << "0.02 [K]";

    // A whole number holds no fraction: the comma is its decimal point all the
    // same, never a thousands separator, and the number is rounded.
    const std::pair<const char*, Field> integers[] = {
        {"integer row", Field::IntegerRow},
        {"spin box with slider", Field::SpinBoxSlider},
    };
    for (const auto& [name, field] : integers) {
        const QString prefix = QString::fromLatin1(name) + QLatin1String(": ");
        QTest::newRow(qPrintable(prefix + "decimal comma")) << field << "273,15" << "273.15" << "273";
        QTest::newRow(qPrintable(prefix + "rounded up")) << field << "12,5" << "12.5" << "13";
        QTest::newRow(qPrintable(prefix + "second comma refused")) << field << "1,5,2" << "1.52" << "2";
        QTest::newRow(qPrintable(prefix + "point")) << field << "1.000" << "1.000" << "1";
        QTest::newRow(qPrintable(prefix + "whole number")) << field << "-27315" << "-27315" << "-27315";
    }

    // A list keeps the comma as its separator.
    QTest::newRow("list row: commas separate") << Field::ListRow << "1,5,2.5" << "1,5,2.5" << "1,5,2.5";
}

void tst_TypedNumbers::typedComma()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, value);

    FieldWindow window(field);
    QVERIFY(window.activate());
    QWidget* keys = window.startEdit();
    QVERIFY(keys);
    QTest::keyClicks(keys, typed);
    QCOMPARE(window.shownText(), shown);
    QVERIFY(window.finishEdit());
    QCOMPARE(window.value(), value);
}

ZEL_TEST_MAIN_WITH(QApplication, tst_TypedNumbers, zel::test::Locales::CAndDecimalComma)
#include "tst_TypedNumbers.moc"
