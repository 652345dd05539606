/*
 * Edits a colour map parameter through a combo box whose first entry stands for the default and
 * whose other entries are map names. doSetValue refills the list from the engine on each call
 * before it selects the value. getValue turns the selection back into a value, giving a fixed text
 * for entry 0 instead of the label shown there.
 */
#include <zel/ColourMapParamWgt.h>

#include <zel/PanelComboBox.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>

#include <QComboBox>

namespace {
const QString c_defaultValue = QStringLiteral("Default Colour Map");
} // namespace

ColourMapParamWgt::ColourMapParamWgt(QWidget* parent, const char* name)
    : FullParamWgt(parent, name, QString())
{
    initialize();
}

ColourMapParamWgt::~ColourMapParamWgt() = default;

void ColourMapParamWgt::initialize()
{
    m_combo = new PanelComboBox(this);
    m_combo->setObjectName(QStringLiteral("Colour map combo"));
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // textActivated fires only on a user's choice, so refilling the list in doSetValue reports no
    // change.
    connect(m_combo, &QComboBox::textActivated, this, qOverload<const QString&>(&ParamWgt::valueChanged));
    connect(m_combo, &QComboBox::textActivated, this, qOverload<const QString&>(&ColourMapParamWgt::valueChange));
    setEditor(m_combo);
}

QString ColourMapParamWgt::getValue() const
{
    if (!m_combo)
        return QString();
    return m_combo->currentIndex() == 0 ? c_defaultValue : m_combo->currentText();
}

bool ColourMapParamWgt::doSetValue(const QString& value)
{
    m_combo->clear();
    RemoteEngineInterface* engine = RemoteEngineInterface::derivedInstance();
    m_defaultName = engine->getDefaultColourMapName();
    const QStringList names = engine->getColourMapNames();
    m_combo->addItem(zel::QUserMsg("Default") + QLatin1String(" (") + m_defaultName + QLatin1Char(')'));
    m_combo->addItems(names);
    if (value.isEmpty()) {
        m_combo->setCurrentIndex(-1); // nothing to write
        return false;
    }
    // Listed names are tried before the default: a default map that is also in the list is
    // selected under its own name, and getValue then returns that name. Entry 0 shifts the rest by
    // one, so index 2 in names is combo entry 3.
    const int listed = names.lastIndexOf(value);
    if (listed >= 0) {
        m_combo->setCurrentIndex(listed + 1);
        return true;
    }
    if (value == m_defaultName)
        return true; // the default entry, current since it was added
    if (value == c_defaultValue)
        return false;
    // A colour map the engine did not name (renamed, or the query was refused)
    // stays the value, so the object keeps it rather than the default.
    m_combo->addItem(value);
    m_combo->setCurrentIndex(m_combo->count() - 1);
    return true;
}
