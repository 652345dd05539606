#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>

class ComboBoxWgt;
class FloatValueEditorBase;
class PositionedSlider;
class QFocusEvent;
class QHBoxLayout;
class SingleLineExpressionEditor;

// The editor of a float row while an edit runs: the value editor with its
// units combo and pop-up slider, or in their place an expression editor. It
// reads and writes value texts with units, keeps the range in the units
// shown, and announces the end of the edit once the focus leaves all of its
// parts.
class ZELGUIAPPLICATION_EXPORT FloatWgtStackBase : public QWidget
{
    Q_OBJECT

public:
    FloatWgtStackBase(QWidget* parent, const char* name);
    ~FloatWgtStackBase() override;

    virtual QString getValue() = 0;
    virtual void setValue(const QString& text) = 0;
    // A value with its units, such as a picked one.
    virtual void setPickedValue(float value, const QString& units);
    virtual FloatValueEditorBase* getValueEditor() const = 0;

    // Prepares the stack for one edit. nextWidget (such as the row's value or
    // expression selector) belongs to the edit unless fixedAsExpression.
    void initEdit(const QString& quantityType, const QString& units, const QStringList& unitsList,
                  const QString& minText, const QString& maxText, QWidget* popupParent, bool showUnits,
                  bool leaveEventSignificant, bool showSlider, bool clipToRange, bool defaultBlank,
                  QWidget* nextWidget, bool fixedAsExpression);
    // The connections that end the edit when the focus leaves it; after initEdit.
    void connectEditSignals();

    void showExpressionEditor(bool show);
    QString getExpression() const;
    void setExpression(const QString& expression);
    QString getUnits() const; // empty without units
    void setFocusToValue();
    void setFocusToExpression();
    void addEditWidget(QWidget* widget);

    QWidget* getValueUnitWgt() const { return m_valueUnitWgt; }
    QString getQuantityType() const { return m_quantityType; }
    ComboBoxWgt* unitsCombo() const { return m_unitsCombo; }
    SingleLineExpressionEditor* expressionEditor() const { return m_exprEditor; }
    PositionedSlider* slider() const;

Q_SIGNALS:
    void valueChange();
    void floatEditComplete();
    void backTabbedOut();

public Q_SLOTS:
    void breakSignalSlotConnections();

protected:
    // The subclass's value editor, placed before the units combo.
    void placeValueEditor(FloatValueEditorBase* editor);
    // Numbers with common units go to the value editor as written, their
    // units to the combo; anything else to the expression editor.
    void setValuesOrExpression(const QString& text);
    void setUnits(const QString& units);
    void updateRange();
    bool showsUnits() const { return m_showUnits; }

private Q_SLOTS:
    void unitsChanged(const QString& p_units);
    void disableEditComplete(bool p_isDisabled);
    void checkEditComplete(QFocusEvent* p_event);
    void maximizeUnitsSize();
    void minimizeUnitsSize();

private:
    void setQuantityType(const QString& quantityType);
    void setUnitsList(const QStringList& unitsList);
    void updateUnitsSize();
    void resizeUnits(bool maximized);
    bool clickedInsideEdit() const;
    float boundInUnits(const QString& bound, float previous) const;

    SingleLineExpressionEditor* m_exprEditor;
    QWidget* m_valueUnitWgt;
    ComboBoxWgt* m_unitsCombo;
    QHBoxLayout* m_valueUnitLayout;
    QPointer<PositionedSlider> m_slider;
    bool m_showSlider = false;
    std::map<QString, int> m_unitsIndex;
    QString m_minValue;
    QString m_maxValue;
    QString m_quantityType;
    bool m_isExpression = false;
    bool m_showUnits = false;
    QSet<QWidget*> m_editWidgets;
    bool m_editCompleteDisabled = false;
    int m_unitsTextWidth = 7;
    bool m_unitsMaximized = false;
};
