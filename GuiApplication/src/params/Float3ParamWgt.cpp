/*
 * Edits two or three numbers side by side as one value text, a list whose components carry the
 * preferred units of their quantity types. doSetValue cuts the text at commas and converts each
 * piece for its editor, and getValue joins the editors' texts again. Range limits take the same
 * conversion, so the quantity type has to be known before them. Picked points go through
 * setFloatValues, where m_settingValues holds back emitValueChange until the last shown component
 * is set.
 */
#include <zel/Float3ParamWgt.h>

#include <zel/EngineInterface.h>
#include <zel/FloatValueEditor.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/KSLValueRefusal.h>
#include <zel/PositionedSlider.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>

#include <QHBoxLayout>

#include <cmath>

namespace {

const QString c_expressionType = QStringLiteral("Expression");
const QString c_lengthType = QStringLiteral("Length");
const QColor c_pickingBase(255, 255, 170);
const QColor c_normalBase(255, 255, 255);

zel::GuiUnitSystemHandler& unitService()
{
    return zel::GuiUnitSystemHandler::instance();
}

// Keeps six significant digits whatever the locale: 1234567 becomes "1.23457e+06".
QString numberText(float value)
{
    return QString::number(value, 'g', 6);
}

// The number of a value text as written ("1.50 [m]" -> "1.50"), for showing
// a value that needs no conversion exactly as it came.
QString numberPart(const QString& valueText)
{
    const int bracket = valueText.indexOf(QLatin1Char('['));
    return (bracket < 0 ? valueText : valueText.left(bracket)).trimmed();
}

// The editor's text when it reads as a finite number, else the number the
// editor stands for (0 for a blank or unfinished text).
QString editorNumberText(const FloatValueEditor& editor)
{
    const QString text = editor.getValue().trimmed();
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    // A finite number is passed on as typed, so digits beyond the six of numberText are kept:
    // "1.23456789" stays whole.
    if (isNumber && std::isfinite(value))
        return text;
    return numberText(text.toFloat());
}

} // namespace

Float3ParamWgt::Float3ParamWgt(bool, QWidget* parent, const char* name, QString objectPath, QString quantityType,
                               bool withSlider, bool defaultBlank)
    : FullParamWgt(parent, name, std::move(objectPath))
{
    setQuantityType(quantityType, -1);

    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_xEditor = new FloatValueEditor(row, "X Editor", defaultBlank, false);
    m_yEditor = new FloatValueEditor(row, "Y Editor", defaultBlank, false);
    m_zEditor = new FloatValueEditor(row, "Z Editor", defaultBlank, false);

    if (withSlider) {
        // One slider serves all three editors. It is a child of this row's parent and not of the
        // row, and is tied to the row by the two calls below.
        m_slider = new PositionedSlider(parentWidget(), nullptr);
        m_slider->hide();
        m_slider->setAnchorWidget(row);
        m_slider->keepWithRow(this);
        for (FloatValueEditor* editor : editors())
            editor->setSliderWidget(m_slider);
    }

    for (FloatValueEditor* editor : editors()) {
        connect(editor, &FloatValueEditorBase::valueChanged, this, qOverload<float>(&Float3ParamWgt::valueChange));
        connect(editor, &FloatValueEditorBase::valueChanged, this, &Float3ParamWgt::emitValueChange);
        connect(editor, &LineEditWgt::gainFocus, this, &Float3ParamWgt::focusIn);
        layout->addWidget(editor);
    }
    // This writes the editors' tool tips, so it has to come after the editors are made.
    setCoordSystem(Cartesian);
    setEditor(row);
}

Float3ParamWgt::~Float3ParamWgt()
{
    // A focused editor finishes its edit as it goes, after this row has gone.
    for (FloatValueEditor* editor : editors())
        editor->disconnect(this);
}

// --- Value text --------------------------------------------------------------

// The components are the items of a list: numbers with the preferred units,
// which the list always carries.
QString Float3ParamWgt::getValue() const
{
    QStringList components{componentText(0), componentText(1)};
    // A hidden z is left out altogether, so the list then has two items.
    if (isZShown())
        components << componentText(2);
    const auto list = zel::makeKSLList(components, QStringLiteral("component of ") + getName());
    // A list that cannot be made, because a component is one it cannot carry, gives an empty
    // value.
    return list ? zel::qText(*list) : QString();
}

QString Float3ParamWgt::componentText(int index) const
{
    // The editor's number is taken to be in the preferred units already; showComponent converts
    // before it shows.
    return editorNumberText(*editors()[index]) + QLatin1Char(' ') + getPrefUnits(index, true);
}

// The unit service is asked at each call, because m_units only holds the unit as it was when last
// set. Without a quantity type, or for an expression, there are no brackets either.
QString Float3ParamWgt::getPrefUnits(int index, bool withBrackets) const
{
    const QString& quantityType = m_quantityTypes[index];
    if (quantityType.isEmpty() || quantityType == c_expressionType)
        return QString();
    const QString units = unitService().getPreferredUnitFor(quantityType);
    return withBrackets ? QLatin1Char('[') + units + QLatin1Char(']') : units;
}

// isVisibleTo ignores whether the row itself is on screen. With isVisible, a row in a hidden panel
// would lose its z component from the value.
bool Float3ParamWgt::isZShown() const
{
    return m_zEditor->isVisibleTo(this);
}

bool Float3ParamWgt::doSetValue(const QString& value)
{
    const QStringList pieces = QStringUtils::splitValue(value, QLatin1Char(','));
    for (int i = 0; i < 3; ++i) {
        FloatValueEditor* editor = editors()[i];
        // All three editors are set at every call: a missing piece is an empty text, which
        // showComponent turns into 0, so no old number stays behind.
        const QString piece = i < pieces.size() ? pieces[i].trimmed() : QString();
        // A number the user is typing stays; the value is what a refusal keeps.
        editor->followValue([&] { showComponent(*editor, i, piece); });
    }
    return true;
}

// With m as the preferred unit "1.50 [m]" shows as "1.50"; with mm it shows as 1500. A piece that
// is no finite number shows as 0.
void Float3ParamWgt::showComponent(FloatValueEditor& editor, int index, const QString& piece)
{
    const std::optional<float> converted = toPreferredUnits(index, piece);
    if (!converted) {
        editor.setValue(0.0f);
        return;
    }
    // A value that needs no conversion shows as written, not rewritten with 6 digits.
    float asWritten = 0.0f;
    // The piece is read a second time without conversion; an equal number means that the
    // conversion changed nothing and the written digits can stay.
    QString units;
    zel::GuiUnitSystemHandler::convertToValueAndUnits(piece, asWritten, units);
    if (asWritten == *converted)
        editor.setValue(numberPart(piece));
    else
        editor.setValue(*converted);
}

// The number of a value text in the preferred units of the component's
// quantity type; nothing for a text that is no finite number with units.
std::optional<float> Float3ParamWgt::toPreferredUnits(int index, const QString& valueText) const
{
    float value = 0.0f;
    QString units;
    if (!zel::GuiUnitSystemHandler::convertToValueAndUnits(valueText, value, units) || !std::isfinite(value))
        return std::nullopt;
    // The number is converted in place, using the type of this component, so components of one row
    // may have different quantities.
    unitService().convertValueToPreferredUnits(m_quantityTypes[index], value, units, false);
    return value;
}

// --- Quantity types, units and ranges ------------------------------------------

void Float3ParamWgt::setQuantityType(const QString& quantityType, int index)
{
    // An index of -1 stands for all three components; other values outside 0 to 2 are ignored.
    if (index == -1) {
        for (int i = 0; i < 3; ++i)
            setQuantityType(quantityType, i);
        return;
    }
    if (index < 0 || index > 2)
        return;
    // Only the type and its unit are stored. Numbers and limits already in the editors are not
    // converted, so a new type calls for setting them again.
    m_quantityTypes[index] = quantityType;
    m_units[index] = quantityType.isEmpty() || quantityType == c_expressionType
                         ? QString()
                         : unitService().getPreferredUnitFor(quantityType);
}

void Float3ParamWgt::setUnits(const QString& units, int index)
{
    if (index == -1)
        m_units.fill(units);
    else if (index >= 0 && index <= 2)
        m_units[index] = units;
}

// Each limit stands alone: one that cannot be read leaves the editor's present limit in place.
// With mm preferred, a maximum of "2 [m]" becomes 2000. The index must be 0 to 2, as it is not
// checked here.
void Float3ParamWgt::setRange(int index, const QString& min, const QString& max)
{
    FloatValueEditor* editor = editors()[index];
    if (const std::optional<float> minimum = toPreferredUnits(index, min))
        editor->setMinValue(*minimum);
    if (const std::optional<float> maximum = toPreferredUnits(index, max))
        editor->setMaxValue(*maximum);
}

void Float3ParamWgt::setXRange(const QString& min, const QString& max)
{
    setRange(0, min, max);
}

void Float3ParamWgt::setYRange(const QString& min, const QString& max)
{
    setRange(1, min, max);
}

void Float3ParamWgt::setZRange(const QString& min, const QString& max)
{
    setRange(2, min, max);
}

namespace {

// Turns a numeric limit into a value text, so that the float overloads below share the reading and
// conversion of setRange: 2 with "m" gives "2 [m]".
QString withUnits(float value, const QString& units)
{
    return units.isEmpty() ? numberText(value) : numberText(value) + QStringLiteral(" [") + units + QLatin1Char(']');
}

} // namespace

void Float3ParamWgt::setXRange(float min, float max, const QString& units)
{
    setRange(0, withUnits(min, units), withUnits(max, units));
}

void Float3ParamWgt::setYRange(float min, float max, const QString& units)
{
    setRange(1, withUnits(min, units), withUnits(max, units));
}

void Float3ParamWgt::setZRange(float min, float max, const QString& units)
{
    setRange(2, withUnits(min, units), withUnits(max, units));
}

void Float3ParamWgt::setRangesFromVariables(const QString& x, const QString& y, const QString& z)
{
    RemoteEngineInterface* engine = RemoteEngineInterface::derivedInstance();
    const std::array<QString, 3> variables{x, y, z};
    for (int i = 0; i < 3; ++i) {
        // A variable whose range does not read as numbers leaves the limits of its component
        // unchanged.
        const std::pair<QString, QString> range = engine->getVariableRange(variables[i], QString());
        setRange(i, range.first, range.second);
    }
}

// --- Presentation --------------------------------------------------------------

void Float3ParamWgt::setCoordSystem(CoordSystem system)
{
    // The system also decides how setPickedValueInBaseUnits reads a point. It does not hide the z
    // editor for AxialRadial; that is up to showZ.
    m_coordSystem = system;
    if (system == Cartesian)
        setToolTips(zel::QUserMsg("X coordinate"), zel::QUserMsg("Y coordinate"), zel::QUserMsg("Z coordinate"));
    else if (system == AxialRadial)
        setToolTips(zel::QUserMsg("A coordinate"), zel::QUserMsg("R coordinate"), QString());
}

void Float3ParamWgt::setToolTips(const QString& x, const QString& y, const QString& z)
{
    setXToolTip(x);
    setYToolTip(y);
    setZToolTip(z);
}

void Float3ParamWgt::setXToolTip(const QString& tip)
{
    m_xEditor->setToolTip(tip);
}

void Float3ParamWgt::setYToolTip(const QString& tip)
{
    m_yEditor->setToolTip(tip);
}

void Float3ParamWgt::setZToolTip(const QString& tip)
{
    m_zEditor->setToolTip(tip);
}

void Float3ParamWgt::enableX(bool enabled)
{
    m_xEditor->setEnabled(enabled);
}

void Float3ParamWgt::enableY(bool enabled)
{
    m_yEditor->setEnabled(enabled);
}

void Float3ParamWgt::enableZ(bool enabled)
{
    m_zEditor->setEnabled(enabled);
}

void Float3ParamWgt::showX(bool shown)
{
    m_xEditor->setVisible(shown);
}

void Float3ParamWgt::showY(bool shown)
{
    m_yEditor->setVisible(shown);
}

void Float3ParamWgt::showZ(bool shown)
{
    m_zEditor->setVisible(shown);
}

void Float3ParamWgt::setSliderVisibility(bool visible)
{
    for (FloatValueEditor* editor : editors())
        editor->setSliderEnabled(visible);
}

void Float3ParamWgt::setPickable(bool pickable)
{
    m_pickable = pickable;
}

// --- Setting several components and picking -----------------------------------

void Float3ParamWgt::setFloatValues(float* values)
{
    // The flag is lifted just before the last shown editor is set, so its change is the one that
    // passes emitValueChange and listeners find all components in place. Which editor is last
    // depends on z being shown. The numbers are not converted here and must be in preferred units;
    // values[2] is read only when z is shown.
    m_settingValues = true;
    m_xEditor->setValue(values[0]);
    if (isZShown()) {
        m_yEditor->setValue(values[1]);
        m_settingValues = false;
        m_zEditor->setValue(values[2]);
    } else {
        m_settingValues = false;
        m_yEditor->setValue(values[1]);
    }
}

// Each editor's change arrives here; the base class is told only when no group of components is
// half set.
void Float3ParamWgt::emitValueChange()
{
    if (!m_settingValues)
        ParamWgt::emitValueChange();
}

void Float3ParamWgt::setPickedValue(float* point, const QString&, bool)
{
    if (point)
        setFloatValues(point);
}

void Float3ParamWgt::setPickedValueInBaseUnits(float* point, const QString& reference,
                                               const std::pair<QString, QString>&)
{
    if (!point)
        return;
    QString fileUnits =
        EngineInterface::instance()->getObjectParamValueByPath(QStringLiteral("/DATA READER"),
                                                               QStringLiteral("File Length Units"));
    if (fileUnits.isEmpty())
        fileUnits = QStringLiteral("m");

    // Works on a copy, so the caller's point keeps its numbers.
    float values[3] = {point[0], point[1], point[2]};
    const auto toPreferredLength = [&](float& value) {
        // The units are passed on as a fresh copy each time, so that every component starts from
        // the file's units even if the call changes its argument.
        QString units = fileUnits;
        unitService().convertValueToPreferredUnits(c_lengthType, value, units, false);
    };
    if (m_coordSystem == Cartesian) {
        for (float& value : values)
            toPreferredLength(value);
    } else if (m_coordSystem == AxialRadial) {
        // The engine gets the point before any conversion to preferred units; its answer is
        // converted afterwards.
        const QString xyz = numberText(values[0]) + QStringLiteral(", ") + numberText(values[1])
                            + QStringLiteral(", ") + numberText(values[2]);
        const QStringList atr =
            RemoteEngineInterface::derivedInstance()->convertXYZToATR(xyz, reference).split(QLatin1Char(','));
        // A, the angle, R: the angle is dropped. An answer that is not three
        // numbers leaves the point as picked.
        bool aRead = false;
        bool thetaRead = false;
        bool rRead = false;
        if (atr.size() == 3) {
            const float a = atr[0].trimmed().toFloat(&aRead);
            atr[1].trimmed().toFloat(&thetaRead);
            const float r = atr[2].trimmed().toFloat(&rRead);
            // toFloat also reads "nan" and "inf" as numbers, hence the extra test. An answer of
            // "0.1, 30, 0.5" leaves 0.1 for the first editor and 0.5 for the second.
            if (aRead && thetaRead && rRead && std::isfinite(a) && std::isfinite(r)) {
                values[0] = a;
                values[1] = r;
                values[2] = 0.0f;
            }
        }
        // Just A and R are lengths to convert; the third number is not used in this system.
        toPreferredLength(values[0]);
        toPreferredLength(values[1]);
    }
    setFloatValues(values);
}

void Float3ParamWgt::focusIn()
{
    if (m_pickable)
        setPicking(true);
}

void Float3ParamWgt::setPicking(bool on)
{
    // The guard also applies to switching off, so picking has to end before setPickable(false).
    if (!m_pickable)
        return;
    ParamWgt::setPicking(on);
    for (FloatValueEditor* editor : editors()) {
        // Changes a copy of the editor's own palette, so its other colours stay.
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, on ? c_pickingBase : c_normalBase);
        editor->setPalette(palette);
    }
}
