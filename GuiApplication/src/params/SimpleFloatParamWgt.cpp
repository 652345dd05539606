/*
 * Puts a label and a number editor, with an optional slider, into one row and offers the value as
 * a float or as text. Finished edits and slider releases both end in editorFloatChanged, which
 * reads the number back from the editor and passes it on. Content that is not a number reads as
 * zero.
 */
#include <zel/SimpleFloatParamWgt.h>

#include <zel/FixedWidthBox.h>
#include <zel/FloatValueEditor.h>
#include <zel/PositionedSlider.h>

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kEditorChars = 7;

// The number a text stands for, when it is one.
bool readNumber(const QString& text, float& number)
{
    bool ok = false;
    number = text.toFloat(&ok);
    return ok;
}

} // namespace

SimpleFloatParamWgt::SimpleFloatParamWgt(QWidget* parent, const char* name, QString objectPath, bool withSlider)
    : SimpleParamWgt(parent, name, std::move(objectPath))
{
    auto* holder = new QWidget(this);
    auto* layout = new QHBoxLayout(holder);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_label = new QLabel(holder);
    if (name)
        m_label->setText(QString::fromLatin1(name));
    layout->addWidget(m_label);

    auto* box = new FixedWidthBox(holder);
    box->setCharWidth(kEditorChars);
    layout->addWidget(box);
    m_editor = new FloatValueEditor(box, nullptr, false, true);

    if (withSlider) {
        auto* slider = new PositionedSlider(this, nullptr);
        // Qt shows child widgets together with their parent unless they were hidden explicitly.
        slider->hide();
        slider->setAnchorWidget(m_editor);
        slider->keepWithRow(this);
        m_editor->setSliderWidget(slider);
    }

    connect(m_editor, &FloatValueEditorBase::editComplete, this, &SimpleFloatParamWgt::editorFloatChanged);
    connect(m_editor, &FloatValueEditorBase::sliderReleased, this, &SimpleFloatParamWgt::editorFloatChanged);
    // The base row gets the holder as its editor, not m_editor, so a width set through
    // setLabelWidth covers label and box together.
    setEditor(holder);
}

SimpleFloatParamWgt::~SimpleFloatParamWgt()
{
    // The editor dies with the QWidget part: its last signals must not reach this row.
    disconnect(m_editor, nullptr, this, nullptr);
}

void SimpleFloatParamWgt::setLabel(const QString& text)
{
    m_label->setText(text);
}

void SimpleFloatParamWgt::setRange(float minimum, float maximum)
{
    m_editor->setMinValue(minimum);
    m_editor->setMaxValue(maximum);
}

float SimpleFloatParamWgt::getFloatValue() const
{
    float number = 0.0f;
    return m_editor && readNumber(m_editor->getValue(), number) ? number : 0.0f;
}

QString SimpleFloatParamWgt::getValue() const
{
    const QString text = m_editor ? m_editor->getValue().trimmed() : QString();
    float number = 0.0f;
    // A valid number keeps its spelling: "1.50" stays "1.50", while "abc" falls back to the float
    // value 0 and gives "0".
    return readNumber(text, number) ? text : QString::number(getFloatValue(), 'g', 6);
}

bool SimpleFloatParamWgt::doSetValue(const QString& value)
{
    const QString text = value.trimmed();
    float number = 0.0f;
    // A number the user is typing stays; the value is what a refusal keeps.
    m_editor->followValue([&] {
        // The text itself is passed on, not the parsed number, so its spelling reaches the editor.
        // Other text sets zero and is still accepted, as the method returns true either way.
        if (readNumber(text, number))
            m_editor->setValue(text);
        else
            m_editor->setValue(0.0f);
    });
    return true;
}

void SimpleFloatParamWgt::editorFloatChanged()
{
    valueChange(getFloatValue());
}
