/*
 * Edits an axis of a coordinate frame through two combos, one for the frame and one for the
 * letter, joined in a single value text: "Y" for the global frame, "name_Y" for a named one, a
 * lone blank for no frame. doSetValue takes the text apart and refills the frame combo with the
 * frames the engine has at that moment; getValue builds the text again from the combos. The alias
 * map leads from a shown frame entry to its fixed value, so decisions compare frameValue() and not
 * the shown text.
 */
#include <zel/AxisSelectorParamWgt.h>

#include <zel/AliasValueMap.h>
#include <zel/EngineInterface.h>
#include <zel/PanelComboBox.h>
#include <zel/QUserMsg.h>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>

namespace {

// These are the fixed values that code compares with; the combo shows the texts from
// zel::QUserMsg, and the alias map links the two.
const QString c_global = QStringLiteral("Global");
const QString c_none = QStringLiteral("None");
const QString c_noFrameValue = QStringLiteral(" ");

// A value text taken apart into its frame value and axis letter.
struct FrameAndAxis
{
    QString frame;
    QString axis;
};

// Gives {"Global", "Y"} for "Y" and {"my_frame", "Z"} for "my_frame_Z": the split is at the last
// underscore position, so names may hold underscores themselves. A text of no known form gives two
// empty parts, which doSetValue shows as the first frame and X.
FrameAndAxis splitFrameAndAxis(const QString& value)
{
    if (value.size() == 1) {
        if (value == QLatin1String("X") || value == QLatin1String("Y") || value == QLatin1String("Z"))
            return {c_global, value};
        if (value == c_noFrameValue)
            return {c_none, QStringLiteral("X")};
    }
    // The length test demands a frame name of at least one character, so "_X" is not split. The
    // letter is not checked here; doSetValue shows X for anything but Y and Z.
    if (value.size() > 2 && value.at(value.size() - 2) == QLatin1Char('_'))
        return {value.left(value.size() - 2), value.right(1)};
    return {};
}

} // namespace

AxisSelectorParamWgt::AxisSelectorParamWgt(QWidget* parent, const char* name, QString objectPath)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_aliasMap(std::make_unique<AliasValueMap>())
{
    auto* holder = new QWidget(this);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);

    m_frameCombo = new PanelComboBox(holder);
    m_frameCombo->setObjectName(QStringLiteral("Frame Combo"));
    m_frameCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_frameCombo->setInsertPolicy(QComboBox::InsertAtTop);
    m_frameCombo->setEditable(false);
    // The alias map is still empty at this point, but it returns an unknown alias unchanged, so
    // this entry already reads as c_global.
    m_frameCombo->addItem(c_global);
    layout->addWidget(m_frameCombo);
    // textActivated is sent for a user's choice only, so refilling the combo in doSetValue does
    // not run these slots.
    connect(m_frameCombo, &QComboBox::textActivated, this, &AxisSelectorParamWgt::localValueChanged);
    connect(m_frameCombo, &QComboBox::textActivated, this, &AxisSelectorParamWgt::localValueChange);
    connect(m_frameCombo, &QComboBox::textActivated, this,
            qOverload<const QString&>(&AxisSelectorParamWgt::disableAxisSelect));

    auto* spacer = new QFrame(holder);
    spacer->setFixedWidth(5);
    layout->addWidget(spacer);

    m_axisCombo = new PanelComboBox(holder);
    m_axisCombo->setObjectName(QStringLiteral("Axis Combo"));
    m_axisCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_axisCombo->setInsertPolicy(QComboBox::InsertAtTop);
    m_axisCombo->setEditable(false);
    m_axisCombo->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    layout->addWidget(m_axisCombo);
    // A user's choice of axis reaches the editor like every other edit.
    connect(m_axisCombo, &QComboBox::textActivated, this,
            qOverload<const QString&>(&AxisSelectorParamWgt::valueChange));

    setEditor(holder);
    holder->setFocusProxy(m_frameCombo); // Tab and the row's focus reach the combos, not the bare holder
}

AxisSelectorParamWgt::~AxisSelectorParamWgt() = default;

QString AxisSelectorParamWgt::frameValue() const
{
    return m_aliasMap->getValue(m_frameCombo->currentText());
}

QString AxisSelectorParamWgt::getValue() const
{
    const QString frame = frameValue();
    if (frame == c_global)
        return m_axisCombo->currentText();
    // Without a frame the axis has no part in the value, whatever the disabled axis combo shows.
    if (frame == c_none)
        return c_noFrameValue;
    return frame + QLatin1Char('_') + m_axisCombo->currentText();
}

bool AxisSelectorParamWgt::doSetValue(const QString& value)
{
    const FrameAndAxis parts = splitFrameAndAxis(value);

    // The order matters: entry 0 is the fallback for a frame that is missing or unknown, which is
    // None when it is offered and Global otherwise.
    QList<AliasValueMap::Pair> pairs;
    if (m_withNone)
        pairs.append({zel::QUserMsg("None"), c_none});
    pairs.append({zel::QUserMsg("Global"), c_global});
    for (const QString& frame : EngineInterface::instance()->getObjectsByType(QStringLiteral("COORDINATE FRAME")))
        pairs.append({frame, frame});
    // The map has to be emptied first because addList appends: the frames of the previous call
    // would appear again.
    m_aliasMap->clear();
    m_aliasMap->addList(pairs);
    m_frameCombo->clear();
    m_frameCombo->addItems(m_aliasMap->getAliasList());

    // The combo holds aliases, so the frame value is translated before the search. A frame the
    // engine no longer has gives -1 and falls back to entry 0.
    const int frameIndex = parts.frame.isEmpty() ? 0 : m_frameCombo->findText(m_aliasMap->getAlias(parts.frame));
    m_frameCombo->setCurrentIndex(frameIndex < 0 ? 0 : frameIndex);

    const QString axis = parts.axis.toUpper();
    m_axisCombo->setCurrentIndex(axis == QLatin1String("Z") ? 2 : axis == QLatin1String("Y") ? 1 : 0);
    disableAxisSelect();
    return true;
}

void AxisSelectorParamWgt::addNone(bool withNone)
{
    m_withNone = withNone;
    // The argument is read before the combo is cleared, so the selection survives the refill. If
    // None was selected and is now withdrawn, the blank value finds no entry and the row turns to
    // Global with X.
    doSetValue(getValue());
    emit valueChanged(getValue());
}

void AxisSelectorParamWgt::disableAxisSelect(const QString&)
{
    disableAxisSelect();
}

void AxisSelectorParamWgt::disableAxisSelect()
{
    m_axisCombo->setEnabled(frameValue() != c_none);
}

void AxisSelectorParamWgt::localValueChanged(const QString& alias)
{
    emit valueChanged(m_aliasMap->getValue(alias));
}

void AxisSelectorParamWgt::localValueChange(const QString& alias)
{
    valueChange(m_aliasMap->getValue(alias));
}
