#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QSpinBox>

#include <memory>

class PositionedSlider;
namespace zel {
class IntegerEdit;
}

// The spin box of an integer row. It announces every change of its value, and
// the end of an edit, through editComplete(); while it has the focus it drives
// a horizontal slider shown over its lower edge.
class ZELGUIAPPLICATION_EXPORT IntValueEditor : public QSpinBox
{
    Q_OBJECT

public:
    // Starts with the whole int range, so that no value is clamped before the
    // application sets a range.
    IntValueEditor(QWidget* parent, const char* name);
    // Keeps the spin box's focus policy; a step of 0 keeps the spin box's step.
    IntValueEditor(int minimum, int maximum, int step, QWidget* parent, const char* name);
    ~IntValueEditor() override;

    int getMinValue() const { return minimum(); }
    int getMaxValue() const { return maximum(); }
    int getIntValue() const { return value(); }
    virtual QString getValue() const; // the spin box text
    // A value from outside (the engine): a number the user is typing stays,
    // unjudged, and the value is what a refusal of it gives way to.
    void followValue(int value);

    void setSliderWidget(PositionedSlider* slider); // not owned
    void setSliderEnabled(bool enabled);
    void setLeaveEventSignificant(bool significant); // leaving with the mouse completes the edit
    // A typed text is judged first, as the end of the edit judges it: one that
    // is no number is refused with a message and no step is taken.
    void stepBy(int steps) override;

Q_SIGNALS:
    void editComplete();

protected:
    // The text is read as a whole when the edit ends: a comma or point before
    // exactly three digits groups thousands, before any other count it starts a
    // fraction that is rounded away; a number beyond the range is held to it.
    // A text that is no number is refused with a message; the value stays.
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    // Both ways while a typed text is not yet the value, whatever the value
    // that followed the keys: the step judges the text first.
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void returnPress();
    void textChange(const QString& text);

private:
    void connectSignals();
    bool sliderTied() const;

    PositionedSlider* m_slider = nullptr;
    bool m_sliderEnabled = true;
    bool m_leaveEventSignificant = false;
    std::unique_ptr<zel::IntegerEdit> m_edit; // the edit under way, which refuses a text that is no number
};
