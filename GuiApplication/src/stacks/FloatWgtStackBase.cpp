/*
 * Runs one edit of a float value, either as a number with a units list and optional slider or as
 * an expression. initEdit sets up the parts and clears them, so values go in afterwards, and
 * connectEditSignals then reads the flags it stored. From there, focus losses reach
 * checkEditComplete, which compares the new focus with the set of widgets belonging to the edit
 * and emits floatEditComplete once the user has left them. Range limits are kept as text and
 * converted to the units shown.
 */
#include <zel/FloatWgtStackBase.h>

#include <zel/ComboBoxWgt.h>
#include <zel/FloatValueEditorBase.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/PositionedSlider.h>
#include <zel/SingleLineExpressionEditor.h>
#include <zel/ZELFontMetrics.h>

#include "numeric/RefusedNumber.h"
#include "stacks/FloatStackValueText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Marks a quantity type that carries its own unit: "__DYNAMIC__kg" offers kg alone and lifts the
// range limits. FloatWgtStack::setPickedValue spells out the same literal, so the two must stay
// equal.
const QString c_dynamicPrefix = QStringLiteral("__DYNAMIC__");

zel::GuiUnitSystemHandler& unitService()
{
    return zel::GuiUnitSystemHandler::instance();
}

} // namespace

// No value editor exists yet: a derived constructor creates it inside m_valueUnitWgt and passes it
// to placeValueEditor. The units combo joins the layout only in initEdit.
FloatWgtStackBase::FloatWgtStackBase(QWidget* parent, const char* name)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    m_exprEditor = new SingleLineExpressionEditor(this, "Float Expr Editor");
    m_valueUnitWgt = new QWidget(this);
    m_valueUnitWgt->setObjectName(QStringLiteral("Float ValUnit Wgt"));
    m_unitsCombo = new ComboBoxWgt(m_valueUnitWgt);
    m_valueUnitLayout = new QHBoxLayout(m_valueUnitWgt);
    m_valueUnitLayout->setContentsMargins(0, 0, 0, 0);
    m_valueUnitLayout->setSpacing(0);
    m_slider = new PositionedSlider(this, "Float Slider");
    m_slider->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_valueUnitWgt);
    layout->addWidget(m_exprEditor);
    m_exprEditor->hide();

    connect(m_exprEditor, &SingleLineExpressionEditor::popupActive, this, &FloatWgtStackBase::disableEditComplete);
}

FloatWgtStackBase::~FloatWgtStackBase()
{
    // A slider lent to another parent for the edit is not deleted with the stack.
    if (m_slider && m_slider->parent() != this)
        delete m_slider;
}

void FloatWgtStackBase::setPickedValue(float, const QString&) {}

PositionedSlider* FloatWgtStackBase::slider() const
{
    return m_slider;
}

void FloatWgtStackBase::setValuesOrExpression(const QString& text)
{
    const auto split = splitForEdit(text, m_quantityType);
    if (!split) {
        // Only the text is placed here; showExpressionEditor decides which editor is visible.
        setExpression(text);
        return;
    }
    getValueEditor()->setValue(split->values);
    setUnits(split->units);
    updateRange();
}

void FloatWgtStackBase::placeValueEditor(FloatValueEditorBase* editor)
{
    m_valueUnitLayout->insertWidget(0, editor);
}

void FloatWgtStackBase::initEdit(const QString& quantityType, const QString& units, const QStringList& unitsList,
                                 const QString& minText, const QString& maxText, QWidget* popupParent,
                                 bool showUnits, bool leaveEventSignificant, bool showSlider, bool clipToRange,
                                 bool defaultBlank, QWidget* nextWidget, bool fixedAsExpression)
{
    FloatValueEditorBase* editor = getValueEditor();
    // The set is rebuilt for each edit, so addEditWidget has to be called after initEdit.
    m_editWidgets.clear();
    m_editWidgets.insert(m_exprEditor);
    if (nextWidget && !fixedAsExpression)
        m_editWidgets.insert(nextWidget);

    m_quantityType = quantityType;
    m_showUnits = showUnits;
    m_showSlider = showSlider;
    m_isExpression = quantityType == QLatin1String("Expression");

    // Taken out first, so that a repeated initEdit neither adds the combo twice nor leaves it
    // showing when units are off.
    m_valueUnitLayout->removeWidget(m_unitsCombo);
    m_unitsCombo->hide();

    if (!m_isExpression) {
        m_editWidgets.insert(editor);
        editor->setDefaultBlank(defaultBlank);
        editor->setClipToRange(clipToRange);
        if (m_showUnits) {
            m_valueUnitLayout->addWidget(m_unitsCombo);
            m_unitsCombo->show();
            m_editWidgets.insert(m_unitsCombo);
            // The open list takes the focus, so that its keys reach it; the
            // edit goes on meanwhile.
            m_editWidgets.insert(m_unitsCombo->view());
            setTabOrder(editor, m_unitsCombo);
            if (nextWidget)
                setTabOrder(m_unitsCombo, nextWidget);
        } else if (nextWidget) {
            setTabOrder(editor, nextWidget);
        }
        editor->setLeaveEventSignificant(leaveEventSignificant);
        // nextWidget is known only as a QWidget, so the signal is looked up by name and connected
        // by string. Qt::UniqueConnection keeps repeated edits from stacking up connections.
        if (nextWidget && nextWidget->metaObject()->indexOfSignal("loseFocus(QFocusEvent*)") >= 0)
            connect(nextWidget, SIGNAL(loseFocus(QFocusEvent*)), this, SLOT(checkEditComplete(QFocusEvent*)),
                    Qt::UniqueConnection);
        connect(editor, &FloatValueEditorBase::backTabbedOut, this, &FloatWgtStackBase::backTabbedOut,
                Qt::UniqueConnection);
    }
    m_valueUnitWgt->setVisible(!m_isExpression);
    m_exprEditor->setVisible(m_isExpression);
    // The units list and the slider are parts of the number's edit: going
    // there does not end it.
    editor->setEditParts([this, editor](const QWidget* widget) {
        // The set is read when the editor asks, so parts added later, such as the slider below,
        // count too.
        return widget && widget != editor && widget != m_exprEditor
               && m_editWidgets.contains(const_cast<QWidget*>(widget));
    });

    // Each step overrides the one before: units from the quantity type, then the caller's list,
    // then the caller's unit, which setUnits appends if the list lacks it.
    setQuantityType(m_quantityType);
    if (!unitsList.isEmpty())
        setUnitsList(unitsList);
    if (!units.isEmpty())
        setUnits(units);

    if (m_slider) {
        QWidget* sliderParent = popupParent;
        if (!sliderParent && parentWidget())
            sliderParent = parentWidget()->parentWidget();
        m_slider->setParent(sliderParent ? sliderParent : this);
        m_slider->hide();
        m_slider->setAnchorWidget(editor);
        if (m_showSlider) {
            m_editWidgets.insert(m_slider);
            editor->setSliderWidget(m_slider);
        } else {
            editor->setSliderEnabled(false);
        }
    }

    // Kept as text because the limits depend on the units shown: "1 [m]" is 1 in m but 1000 in mm.
    m_minValue = minText;
    m_maxValue = maxText;
    editor->clear();
    m_exprEditor->clear();
    updateUnitsSize();
    updateRange();
}

// Call once per edit, after initEdit. These connections are not unique, so a second call without
// breakSignalSlotConnections would run each slot twice.
void FloatWgtStackBase::connectEditSignals()
{
    if (!m_isExpression) {
        if (m_showUnits) {
            connect(m_unitsCombo, &QComboBox::textActivated, this, &FloatWgtStackBase::unitsChanged);
            connect(m_unitsCombo, &ComboBoxWgt::gainFocus, this, &FloatWgtStackBase::maximizeUnitsSize);
            connect(m_unitsCombo, &ComboBoxWgt::loseFocus, this, &FloatWgtStackBase::minimizeUnitsSize);
            connect(m_unitsCombo, &ComboBoxWgt::loseFocus, this, &FloatWgtStackBase::checkEditComplete);
        }
        connect(getValueEditor(), &LineEditWgt::loseFocus, this, &FloatWgtStackBase::checkEditComplete);
    }
    connect(m_exprEditor, &LineEditWgt::loseFocus, this, &FloatWgtStackBase::checkEditComplete);
}

void FloatWgtStackBase::breakSignalSlotConnections()
{
    // The stack's own connections only: the owner's connections to these
    // parts are its own business.
    disconnect(getValueEditor(), nullptr, this, nullptr);
    disconnect(m_unitsCombo, nullptr, this, nullptr);
    // Only loseFocus is cut, because the popupActive connection is made once in the constructor
    // and must outlast the edit.
    disconnect(m_exprEditor, &LineEditWgt::loseFocus, this, nullptr);
}

void FloatWgtStackBase::showExpressionEditor(bool show)
{
    m_exprEditor->setVisible(show);
    m_valueUnitWgt->setVisible(!show);
}

QString FloatWgtStackBase::getExpression() const
{
    return m_exprEditor->text();
}

void FloatWgtStackBase::setExpression(const QString& expression)
{
    m_exprEditor->setText(expression);
}

QString FloatWgtStackBase::getUnits() const
{
    return m_showUnits ? m_unitsCombo->currentText() : QString();
}

void FloatWgtStackBase::setFocusToValue()
{
    FloatValueEditorBase* editor = getValueEditor();
    editor->setFocus(Qt::OtherFocusReason);
    // setFocus sends no FocusIn to an editor that already has the focus; the posted event reaches
    // it anyway, later, from the event loop. postEvent takes ownership of the event.
    QCoreApplication::postEvent(editor, new QFocusEvent(QEvent::FocusIn, Qt::OtherFocusReason));
}

void FloatWgtStackBase::setFocusToExpression()
{
    m_exprEditor->setFocus(Qt::OtherFocusReason);
}

void FloatWgtStackBase::addEditWidget(QWidget* widget)
{
    // A null entry would match a null QApplication::focusWidget() and keep the edit open, and
    // clickedInsideEdit dereferences every entry.
    if (widget)
        m_editWidgets.insert(widget);
}

void FloatWgtStackBase::unitsChanged(const QString& p_units)
{
    // Directly connected slots run before the limits are converted. The number itself is not
    // converted here: 5 stays 5 when mm becomes m.
    emit valueChange();
    m_unitsCombo->setToolTip(p_units);
    updateRange();
}

void FloatWgtStackBase::disableEditComplete(bool p_isDisabled)
{
    m_editCompleteDisabled = p_isDisabled;
}

void FloatWgtStackBase::checkEditComplete(QFocusEvent* p_event)
{
    if (m_editCompleteDisabled)
        return;
    // Another window's activation or a pop-up leaves the edit under way.
    if (p_event && !zel::focusLossEndsEdit(*p_event))
        return;
    if (m_editWidgets.contains(QApplication::focusWidget()))
        return;
    const Qt::FocusReason reason = p_event ? p_event->reason() : Qt::OtherFocusReason;
    // Clicking a part that takes no focus leaves the focus elsewhere, so the cursor position is
    // tested as well.
    if ((reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason) && clickedInsideEdit())
        return;
    disconnect(m_unitsCombo, nullptr, this, nullptr);
    // Back under the stack, the slider is hidden by setParent and will be deleted along with it.
    if (m_slider)
        m_slider->setParent(this);
    // Cut before the signal goes out, so that focus changes caused by its receivers cannot report
    // the same edit again through these connections.
    breakSignalSlotConnections();
    emit floatEditComplete();
}

// A click on one of the edit's own visible parts, such as the slider.
bool FloatWgtStackBase::clickedInsideEdit() const
{
    const QPoint cursor = QCursor::pos();
    return std::any_of(m_editWidgets.begin(), m_editWidgets.end(), [&](QWidget* widget) {
        // Moves the rectangle into screen coordinates, where the cursor is given: a 200 x 20 part
        // at (100, 300) covers x 100 to 299 and y 300 to 319. Hidden parts keep their geometry and
        // must be left out.
        return widget->isVisible() && widget->rect().translated(widget->mapToGlobal(QPoint(0, 0))).contains(cursor);
    });
}

void FloatWgtStackBase::maximizeUnitsSize()
{
    m_unitsMaximized = true;
    resizeUnits(true);
}

void FloatWgtStackBase::minimizeUnitsSize()
{
    m_unitsMaximized = false;
    resizeUnits(false);
}

void FloatWgtStackBase::setQuantityType(const QString& quantityType)
{
    if (!m_showUnits)
        return;
    if (quantityType.startsWith(c_dynamicPrefix)) {
        setUnitsList({quantityType.mid(c_dynamicPrefix.size())});
        return;
    }
    if (zel::GuiUnitSystemHandler::isSpecialQuantityType(quantityType)) {
        setUnitsList({});
        return;
    }
    // Read before setUnitsList clears the combo.
    const QString previous = m_unitsCombo->currentText();
    const QStringList master = unitService().getMasterUnitsFor(quantityType).split(QLatin1Char(','), Qt::SkipEmptyParts);
    setUnitsList(master);
    // The unit in use survives a change of quantity type if it reduces to the same base units as
    // the first master unit. The empty check must precede master.front().
    const bool keepPrevious = !previous.isEmpty() && !master.isEmpty()
                              && unitService().getBaseUnitsFromUnits(previous)
                                     == unitService().getBaseUnitsFromUnits(master.front());
    setUnits(keepPrevious ? previous : unitService().getPreferredUnitFor(quantityType));
}

void FloatWgtStackBase::setUnitsList(const QStringList& unitsList)
{
    if (!m_showUnits)
        return;
    m_unitsCombo->clear();
    // Maps each text to its combo index, so it must be cleared and filled together with the combo.
    m_unitsIndex.clear();
    const QFontMetrics metrics(font());
    m_unitsTextWidth = metrics.maxWidth();
    for (const QString& units : unitsList) {
        m_unitsCombo->insertItem(m_unitsCombo->count(), QIcon(), units, QVariant());
        m_unitsIndex.emplace(units, m_unitsCombo->count() - 1); // a repeated text keeps its first index
        m_unitsTextWidth = std::max(m_unitsTextWidth,
                                    metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, units).width());
    }
    updateUnitsSize();
}

void FloatWgtStackBase::setUnits(const QString& units)
{
    // Empty units leave the selection alone. Since setCurrentIndex does not emit textActivated,
    // unitsChanged does not run and callers follow up with updateRange.
    if (!m_showUnits || units.isEmpty())
        return;
    const auto known = m_unitsIndex.find(units);
    if (known == m_unitsIndex.end()) {
        m_unitsCombo->insertItem(m_unitsCombo->count(), QIcon(), units, QVariant());
        m_unitsIndex.emplace(units, m_unitsCombo->count() - 1);
        m_unitsCombo->setCurrentIndex(m_unitsCombo->count() - 1);
    } else {
        m_unitsCombo->setCurrentIndex(known->second);
    }
    m_unitsCombo->setToolTip(units);
}

void FloatWgtStackBase::updateUnitsSize()
{
    resizeUnits(m_unitsMaximized);
}

void FloatWgtStackBase::resizeUnits(bool maximized)
{
    if (!m_showUnits)
        return;
    // With w = 300, n = 50, h = 20 and t = 60, both branches below arrive at 80: as the minimum
    // width while the combo has the focus, otherwise as the maximum, with 50 as minimum. With w =
    // 40, w - n wraps to a huge number, so std::min picks the other operand and the result is
    // again 80.
    const unsigned n = 5 * ZELFontMetrics::maxWidth(font());
    const unsigned w = static_cast<unsigned>(width());
    const unsigned h = static_cast<unsigned>(height());
    const unsigned t = static_cast<unsigned>(m_unitsTextWidth);
    const int narrow = static_cast<int>(n);
    getValueEditor()->setMinimumWidth(narrow);
    m_unitsCombo->setMinimumWidth(narrow);
    m_unitsCombo->setMaximumWidth(narrow);
    // Unsigned on purpose: a stack narrower than n gives the widest unit room.
    if (maximized)
        m_unitsCombo->setMinimumWidth(static_cast<int>(std::min(w - n, h + t)));
    else
        m_unitsCombo->setMaximumWidth(static_cast<int>(w - std::min(w - t - h, w - n)));
}

// The bound as a number in the units shown; a bound that does not read keeps
// the previous one.
float FloatWgtStackBase::boundInUnits(const QString& bound, float previous) const
{
    const QString text = bound.trimmed();
    float value = 0.0f;
    QString units;
    if (!zel::GuiUnitSystemHandler::convertToValueAndUnits(text, value, units))
        return previous;
    const QString shown = getUnits();
    // A limit without units is taken to be in the units shown already.
    if (m_showUnits && !units.isEmpty() && !shown.isEmpty())
        unitService().convertValue(text, shown, value);
    return value;
}

void FloatWgtStackBase::updateRange()
{
    FloatValueEditorBase* editor = getValueEditor();
    if (m_quantityType.startsWith(c_dynamicPrefix)) {
        // The lowest float is -max(); numeric_limits<float>::min() is the smallest positive normal
        // number.
        editor->setMinValue(-std::numeric_limits<float>::max());
        editor->setMaxValue(std::numeric_limits<float>::max());
        return;
    }
    const float minimum = boundInUnits(m_minValue, editor->getMinValue());
    const float maximum = boundInUnits(m_maxValue, editor->getMaxValue());
    editor->setMinValue(minimum);
    editor->setMaxValue(maximum);
    // Equal limits leave the slider no span to move over.
    if (m_slider && m_showSlider)
        editor->setSliderEnabled(minimum != maximum);
}
