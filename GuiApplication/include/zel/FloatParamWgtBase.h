#pragma once

#include <zel/FullParamWgt.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringList>

#include <string>

class FloatWgtStackBase;
class LineDisplayWgt;
class QXParameterSelector;
class ValexSelector;

// The labelled row of a float value: a number (or list of numbers) with its
// units in square brackets, or an expression. At rest a read-only line shows
// the value; a click or a Tab into it opens an editor stack that the concrete
// row makes for that edit only and throws away when the focus leaves it. The
// value is kept as text, its units fixed against a quantity type or a list of
// units without converting the numbers; the line may show it in the preferred
// units while getValue() keeps the stored text. In the project host the value
// can be bound to a host input parameter.
class ZELGUIAPPLICATION_EXPORT FloatParamWgtBase : public FullParamWgt
{
    Q_OBJECT

public:
    explicit FloatParamWgtBase(QWidget* parent = nullptr, const char* name = nullptr,
                               QString objectPath = QString(), QString quantityType = QString(),
                               QWidget* popupParent = nullptr, bool valexEnabled = false, bool showUnits = true,
                               bool defaultBlank = false, bool sliderEnabled = false, bool unusedFlag = false,
                               bool clipToRange = true);
    ~FloatParamWgtBase() override;

    // Range texts: a number, optionally followed by " [units]".
    void setRange(const QString& min, const QString& max);
    void setRange(float min, float max, const QString& units);
    void setRangeAndUnits(float min, float max, const QString& units);
    void setUnits(const QString& units);
    // What the value's units are fixed against; either clears the other.
    void setQuantityType(const QString& quantityType);
    void setUnitsList(const QStringList& unitsList);
    // These take effect at the next edit.
    void setLeaveEventSignificant(bool significant) { m_leaveEventSignificant = significant; }
    void setSliderEnabled(bool enabled) { m_sliderEnabled = enabled; }
    void setNextFocusWgt(QWidget* widget) { m_nextFocusWgt = widget; }
    void setPrevFocusWgt(QWidget* widget) { m_prevFocusWgt = widget; }
    // Offers binding to host input parameters; only inside the project host.
    void enableParameterization();

    // Finishes a running edit (without the strict change) first.
    QString getValue() const override;
    // Forgets the bound host parameter name: from now on a value arriving for
    // this object is shown as it is.
    void getState(ParamMap& map) override;
    using ParamWgt::getState;

    LineDisplayWgt* display() const { return m_display; }
    ValexSelector* valexSelector() const { return m_valexSelector; }
    QXParameterSelector* parameterSelector() const { return m_paramSelector; }
    bool isParameterized() const { return m_parameterized; }

public Q_SLOTS:
    // Ends an edit: takes the stack's value and announces the strict change.
    void displayFloatValue();

protected:
    virtual bool hasStack() const = 0;
    virtual FloatWgtStackBase* getStack() = 0; // made on the first call of an edit
    virtual void releaseStack() = 0;           // deleted later
    virtual std::string formatValue(const std::string& numbers) = 0; // display form of the numbers

    bool setEditOnFocus(bool on); // returns the previous setting
    bool isFixedAsExpression() const { return m_fixedAsExpression; }
    QString getStackValue();
    bool setDisplayValue();
    bool setEditValue(const QString& value);
    bool doSetValue(const QString& value) override;
    // True while the user types in the row's editor, a number or an expression.
    bool typingUnderWay() const;
    bool followValue(const QString& value);

protected Q_SLOTS:
    void setValexToExpression();
    void editFloatValue();
    void changeSelection(int p_sel);
    void setParameterization(int p_val);

private Q_SLOTS:
    void setFocusToNext();
    void setFocusToPrev();

private:
    QString emptyValueDefault() const;
    QString normalised(const QString& value) const;
    QString unitsSuffix(const QString& units) const;
    void readyValexSelector();
    void showDisplayEditor(bool showDisplay);
    QWidget* lastEditPart();
    void finishEdit(bool announce);
    void showDisplay(const QString& text);
    void bindToHostParameter();
    void unbindHostParameter();

    LineDisplayWgt* m_display;
    ValexSelector* m_valexSelector = nullptr;
    QXParameterSelector* m_paramSelector = nullptr;
    QString m_minValue;
    QString m_maxValue;
    QString m_quantityType;
    QString m_value;
    QString m_setValue;
    QString m_units;
    QStringList m_unitsList;
    QWidget* m_popupParent;
    bool m_fixedAsExpression;
    bool m_showUnits;
    bool m_valexEnabled;
    bool m_leaveEventSignificant = true;
    bool m_defaultBlank;
    bool m_sliderEnabled;
    bool m_unusedFlag;
    bool m_clipToRange;
    QWidget* m_nextFocusWgt = nullptr;
    QWidget* m_prevFocusWgt = nullptr;
    bool m_parameterized = false;
    QString m_qxParameterName;
    QString m_qxParameterPath;
    bool m_editOnFocus = false;
};
