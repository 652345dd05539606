#pragma once

#include <zel/LineEditWgt.h>

#include <functional>

class PositionedSlider;

namespace zel {
namespace validators {
class DoubleValidator;
}
} // namespace zel

// The common single-line float editor: a value range, optional clipping to it,
// an optional pop-up slider mapped linearly onto it, select-all on focus, and
// the signals that tell its owner when an edit is complete.
class ZELGUIAPPLICATION_EXPORT FloatValueEditorBase : public LineEditWgt
{
    Q_OBJECT

public:
    FloatValueEditorBase(QWidget* parent, const char* name, bool defaultBlank, bool clipToRange);
    FloatValueEditorBase(float min, float max, QWidget* parent, const char* name, bool defaultBlank,
                         bool clipToRange);

    void setMinValue(float min);
    void setMaxValue(float max);
    float getMinValue() const;
    float getMaxValue() const;

    // The slider that follows this editor while it has the focus; not owned.
    // It is enabled only while the editor can drive it.
    void setSliderWidget(PositionedSlider* slider);
    // The slider also stays disabled while a bound is unlimited or not finite.
    void setSliderEnabled(bool enabled);

    void setSelectOnFocusIn(bool select);
    void setLeaveEventSignificant(bool significant);
    virtual void setClipToRange(bool clip);
    virtual void setDefaultBlank(bool blank);
    bool clipToRange() const;
    bool isLeaveEventSignificant() const;
    bool isDefaultBlank() const;

    virtual QString getValue() const = 0;

    // The text the edit ends with: the typed text without white space at its
    // ends, as its validator completes it ("273,15" gives "273.15"), or, for a
    // text it refuses, the text kept from the start of the edit.
    QString typedText() const;
    // Ends the typing: a refused text gives way to the kept text, and the user
    // is told. Return and the loss of the focus call it. True for a refusal.
    bool endTyping();
    // Ends the edit under way as the user's end of it does (judging its text).
    void endEdit();
    // Between the focus, or the first key, that starts an edit and its end by
    // the user. A window that loses its activation and a pop-up or context
    // menu of the field leave the edit under way.
    bool editUnderWay() const { return m_typing; }
    // True while the text shown is the kept one a refusal gave way to, until
    // the next key or value.
    bool showsRefusal() const { return m_showsRefusal; }
    // A value from outside (the engine) while an edit may be under way: set
    // shows it as usual when nothing is typed; a typed text stays as it is,
    // unjudged, and the value becomes what a refusal of it gives way to.
    void followValue(const std::function<void()>& set);
    // The typed text gives way to the kept one without a message, and the
    // edit ends.
    void dropTyping();
    // Widgets that belong to the edit (a units list, a slider): the focus
    // going to one of them does not end it.
    void setEditParts(std::function<bool(const QWidget*)> isPart);

    QSize sizeHint() const override; // invalid: layouts size the editor by its policy

Q_SIGNALS:
    void editComplete();
    void valueChanged(float p_value);
    void sliderReleased();
    void backTabbedOut();

public Q_SLOTS:
    virtual void setValue(const QString& p_value) = 0;
    // Hands the slider over to this editor; the editors call it after setting their text.
    virtual void setValue(float p_val);
    virtual void sliderValueChange(int p_value);
    virtual void regainFocus();

protected:
    virtual void setRange(float min, float max);
    virtual float getFloatValue() const;

    float getSliderFloatVal(int position) const;
    int getSliderIntVal(float value) const;

    // Creates the validator named "validator", installs it with the range rule,
    // shows the minimum unless blank and ties the text to the edit signals.
    zel::validators::DoubleValidator* installDoubleValidator();
    // The range when clipping, otherwise the whole float range; 10 decimals.
    void applyValidatorRange(zel::validators::DoubleValidator& validator) const;
    void showMinimumUnlessBlank();
    // Shows the text with the cursor at its start, reports the value and hands the slider over.
    void showValueText(const QString& text, float value);
    void connectEditFinished();

    // The text shown is what a refused text gives way to; for a value set
    // while the edit is open.
    void keepShownText();
    // True for a text that is no number, or one beyond a float (see DoubleValidator::refuses).
    virtual bool refuses(const QString& text) const;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private Q_SLOTS:
    void editFinished();
    void textChange(const QString& text);

private:
    void startEdit();
    bool sliderUsable() const;
    void updateSliderEnabled();
    void handOverSlider();

    PositionedSlider* m_slider = nullptr;
    bool m_sliderEnabled = false;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_defaultBlank;
    bool m_leaveEventSignificant = false;
    bool m_clipToRange;
    bool m_selectOnFocusIn = true;
    QString m_keptText; // shown when the edit started, or set since: what a refused text gives way to
    bool m_typing = false; // between the focus-in that starts an edit and the focus-out that ends it
    bool m_showsRefusal = false;
    bool m_keysTyped = false; // since the edit started
    std::function<bool(const QWidget*)> m_isEditPart;
};
