/*
 * Carries one named parameter between an editor row and the state it is loaded from and saved to.
 * Loading runs from setState through setValue to the virtual doSetValue; an accepted value is
 * announced as valueChanged(QString), which by default leads to the strict signal with path and
 * value. Saving reads getValue, cleans it and writes a text line or a map entry. The valueChange
 * slots let editors report a change, which goes out as the whole state line. Showing or hiding a
 * row also makes an enclosing group recompute its height.
 */
#include <zel/ParamWgt.h>

#include <zel/CleanKSLParamStringQT.h>
#include <zel/MainWindowServices.h>
#include <zel/PickHandlerIF.h>
#include <zel/QStringUtils.h>

#include "numeric/RefusedNumber.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QString cleaned(const QString& value)
{
    return zel::CleanKSLParamStringQT(value).qstr();
}

} // namespace

ParamWgt::ParamWgt(QWidget* parent, const char* name, QString objectPath)
    : QWidget(parent)
    , m_name(QString::fromLatin1(name))
    , m_parentPath(std::move(objectPath))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(m_name);
    m_layout->setSpacing(3);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // By signature, so that rows announcing strict changes themselves can remove it the same way.
    connect(this, SIGNAL(valueChanged(QString)), this, SLOT(emitStrictValueChanged()));
}

ParamWgt::~ParamWgt() = default;

void ParamWgt::setName(const QString& name)
{
    m_name = name;
}

QString ParamWgt::getPath() const
{
    // A row "size" under "/scene/box" has the path "/scene/box/size".
    return m_parentPath + QLatin1Char('/') + m_name;
}

// --- State -------------------------------------------------------------------

void ParamWgt::setState(const ParamCollection& collection)
{
    if (m_name.isEmpty())
        return;
    const auto entry = collection.find(m_parentPath);
    if (entry != collection.end())
        setState(entry->second);
}

void ParamWgt::setState(const ParamMap& map)
{
    if (m_name.isEmpty())
        return;
    const auto entry = map.find(m_name);
    if (entry != map.end())
        setValue(entry->second);
}

QString ParamWgt::getState() const
{
    const QString value = cleaned(getValue());
    if (m_filterEmptyValues && value.isEmpty())
        return QString();
    // A row named "size" with the value 5 gives "size = 5" and a line end.
    return m_name + QStringLiteral(" = ") + value + QLatin1Char('\n');
}

void ParamWgt::getState(ParamCollection& collection, QStringList& /*deleted*/)
{
    // The map for the parent path is created by this access, even when the row then stores
    // nothing.
    if (!m_name.isEmpty())
        getState(collection[m_parentPath]);
}

void ParamWgt::getState(ParamMap& map)
{
    if (m_name.isEmpty())
        return;
    const QString value = getValue();
    if (m_filterEmptyValues && value.isEmpty())
        return;
    map[m_name] = cleaned(value);
}

void ParamWgt::getNullState(ParamCollection& collection, QStringList& deleted)
{
    if (m_name.isEmpty())
        return;
    // The name leaves the map and the path joins the deleted list, even if no value was stored.
    getNullState(collection[m_parentPath]);
    deleted.append(getPath());
}

void ParamWgt::getNullState(ParamMap& map)
{
    map.erase(m_name);
}

bool ParamWgt::hasParam(const QString& name)
{
    return !name.isEmpty() && name == m_name;
}

// --- Values and signals --------------------------------------------------------

// A value from the engine goes behind an edit under way in the row: the
// typed text stays for the user to end.
void ParamWgt::setValue(const QString& value)
{
    bool accepted = false;
    // accepted stays false until doSetValue has taken the value, so a refused one announces
    // nothing.
    const auto set = [&] { accepted = doSetValue(cleaned(value)); };
    if (zel::FollowingEngine::active())
        zel::followBehindEdits(*this, set);
    else
        set();
    // The signal carries what the row now reads back, which may differ from the text passed in.
    if (accepted)
        emit valueChanged(getValue());
}

void ParamWgt::emitValueChange()
{
    emit valueChanged(getValue());
}

void ParamWgt::emitStrictValueChanged()
{
    // A disabled row keeps its strict changes to itself, while valueChanged(QString) still goes
    // out.
    if (isEnabled())
        emit valueChanged(getPath(), cleaned(getValue()));
}

void ParamWgt::emitState()
{
    emit stateChanged(getState());
}

void ParamWgt::valueChange(const QString&)
{
    // The argument is ignored: the state is read back from the row, so the overloads for other
    // types do the same.
    emitState();
}

void ParamWgt::valueChange(float)
{
    emitState();
}

void ParamWgt::valueChange(int)
{
    emitState();
}

void ParamWgt::valueChange(bool)
{
    emitState();
}

void ParamWgt::valueChange(const QColor&)
{
    emitState();
}

// --- Picking -------------------------------------------------------------------

void ParamWgt::setPickedValue(float* /*point*/, const QString& /*path*/, bool /*flag*/) {}

void ParamWgt::setPickedValueInBaseUnits(float* /*point*/, const QString& /*path*/,
                                         const std::pair<QString, QString>& /*units*/)
{
}

void ParamWgt::setPicking(bool on)
{
    pickToggle(on);
}

void ParamWgt::pickToggle(bool on)
{
    // Without a main window or a registered handler there is nobody to pick.
    MainWindowServices* window = MainWindowServices::instance();
    PickHandlerIF* handler = window ? window->getPickHandler() : nullptr;
    if (!handler)
        return;
    handler->setPickingActive(true);
    handler->notifyPointPicking(this, on);
}

void ParamWgt::checkPickedList(QStringList& paths, bool /*flag*/)
{
    // Paths of a listed type keep their order; with no valid types set, the list ends up empty.
    QStringList kept;
    for (const QString& path : qAsConst(paths)) {
        if (m_validPickedTypes.contains(QStringUtils::getTypeFromPath(path)))
            kept.append(path);
    }
    paths = kept;
}

// --- Misc ----------------------------------------------------------------------

void ParamWgt::setCurrent(ParamWgt* /*widget*/)
{
    setFocus(Qt::OtherFocusReason);
}

void ParamWgt::setTitle(const QString& title)
{
    m_title = title;
}

QString ParamWgt::title() const
{
    return m_title;
}

// A row sits in a group box whose parent is the group: showing or hiding the
// row makes the group recompute its rolled height at once.
void ParamWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    forceParentResize();
}

void ParamWgt::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    forceParentResize();
}

void ParamWgt::forceParentResize()
{
    QWidget* parent = parentWidget();
    QWidget* group = parent ? parent->parentWidget() : nullptr;
    if (!group || !group->inherits("ParamWgtGroup"))
        return;
    // Old and new size are equal, as only the group's resizeEvent is wanted. sendEvent delivers at
    // once, so the event can live on the stack.
    QResizeEvent resize(group->size(), group->size());
    QCoreApplication::sendEvent(group, &resize);
}
