#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QSpinBox>

#include <memory>

class QLineEdit;
class QPushButton;

class SliderPopup;
namespace zel {
class IntegerEdit;
}

// An integer spin box with a slider button; pressing the button pops up a
// vertical slider over it that the spin box follows. The application places
// and shows the button (getSliderButton).
class ZELGUIAPPLICATION_EXPORT SpinBoxSlider : public QSpinBox
{
    Q_OBJECT

public:
    enum SliderPosition { SliderLeft = 0, SliderRight = 1 };

    SpinBoxSlider(QWidget* parent, const char* name);
    SpinBoxSlider(int minimum, int maximum, int step, QWidget* parent, const char* name);
    ~SpinBoxSlider() override;

    // Recorded for the application; the spin box itself does not read them.
    void setSliderPosition(SliderPosition position);
    void setSliderVisibility(bool visible);
    void setArrowVisibility(bool visible);
    void setLeaveEventSignificant(bool significant);

    void setSliderEnabled(bool enabled);
    void setInterpret(bool interpret);

    QPushButton* getSliderButton() const;
    QLineEdit* getEditor() const;
    // A typed text is judged first, as the end of the edit judges it: one that
    // is no number is refused with a message and no step is taken.
    void stepBy(int steps) override;

Q_SIGNALS:
    void editComplete();
    void focusOut();

public Q_SLOTS:
    virtual void popupSlider();

protected Q_SLOTS:
    void textChanged();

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
    void focusOutEvent(QFocusEvent* event) override;
    // The spin box reads its text only while interpreting is on.
    virtual void interpretText();

private Q_SLOTS:
    void emitEditCompleted();

private:
    void setUp();

    QPushButton* m_sliderButton = nullptr;
    SliderPopup* m_popup = nullptr;
    SliderPosition m_sliderPosition = SliderRight;
    bool m_sliderVisible = true;
    bool m_arrowsVisible = true;
    bool m_interpret = true;
    bool m_textChanged = false;
    bool m_leaveEventSignificant = false;
    std::unique_ptr<zel::IntegerEdit> m_edit; // the edit under way, which refuses a text that is no number
};
