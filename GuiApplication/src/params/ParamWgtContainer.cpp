#include <zel/ParamWgtContainer.h>

#include <zel/ParamPanel.h>

#include "widgets/TabChain.h"

namespace {

// A row added to a shown page, even inside a group or form that is not shown
// yet, joins the focus chain at its place on the page, not at the end of the
// window's chain.
void followShownPage(QWidget* container)
{
    ParamPanel* page = nullptr;
    for (QWidget* widget = container; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (auto* panel = qobject_cast<ParamPanel*>(widget))
            page = panel;
    }
    if (page && page->isVisible())
        zel::TabChain::follow(page);
}

} // namespace

ParamWgtContainer::ParamWgtContainer(QWidget* parent, const char* name, QString objectPath)
    : ParamWgt(parent, name, std::move(objectPath))
{
}

ParamWgtContainer::~ParamWgtContainer() = default;

QString ParamWgtContainer::getValue() const
{
    return QString();
}

bool ParamWgtContainer::doSetValue(const QString& /*value*/)
{
    return false;
}

QList<ParamWgt*> ParamWgtContainer::liveChildren() const
{
    QList<ParamWgt*> live;
    live.reserve(m_paramWgts.size());
    for (const QPointer<ParamWgt>& child : m_paramWgts) {
        if (child)
            live.append(child.data());
    }
    return live;
}

// --- State fan-out ------------------------------------------------------------

void ParamWgtContainer::setState(const ParamCollection& collection)
{
    for (ParamWgt* child : liveChildren())
        child->setState(collection);
}

void ParamWgtContainer::setState(const ParamMap& map)
{
    for (ParamWgt* child : liveChildren())
        child->setState(map);
}

QString ParamWgtContainer::getState() const
{
    QString state;
    for (const QPointer<ParamWgt>& child : m_paramWgts) {
        if (child)
            state += child->getState();
    }
    return state;
}

void ParamWgtContainer::getState(ParamCollection& collection, QStringList& deleted)
{
    for (ParamWgt* child : liveChildren())
        child->getState(collection, deleted);
}

void ParamWgtContainer::getState(ParamMap& map)
{
    for (ParamWgt* child : liveChildren())
        child->getState(map);
}

void ParamWgtContainer::getNullState(ParamCollection& collection, QStringList& deleted)
{
    for (ParamWgt* child : liveChildren())
        child->getNullState(collection, deleted);
}

bool ParamWgtContainer::hasParam(const QString& name)
{
    if (name.isNull())
        return false;
    for (ParamWgt* child : liveChildren()) {
        if (child->hasParam(name))
            return true;
    }
    return false;
}

// --- Children ------------------------------------------------------------------

void ParamWgtContainer::indexChild(ParamWgt* widget)
{
    m_paramWgts[widget->getPath()] = widget;
    // Unique: a child indexed again must not forward each change twice. By
    // signature, so that it can be removed the same way.
    connect(widget, SIGNAL(stateChanged(QString)), this, SIGNAL(stateChanged(QString)), Qt::UniqueConnection);
}

bool ParamWgtContainer::unindexChild(ParamWgt* widget)
{
    auto entry = m_paramWgts.find(widget->getPath());
    if (entry == m_paramWgts.end() || entry.value() != widget) {
        // Renamed since it was added: find it by value.
        for (entry = m_paramWgts.begin(); entry != m_paramWgts.end() && entry.value() != widget; ++entry) {
        }
    }
    if (entry == m_paramWgts.end())
        return false;
    m_paramWgts.erase(entry);
    disconnect(widget, SIGNAL(stateChanged(QString)), this, SIGNAL(stateChanged(QString)));
    return true;
}

void ParamWgtContainer::addParamWgt(ParamWgt* widget, bool registerIt)
{
    if (!widget)
        return;
    if (registerIt)
        indexChild(widget);
    doAddParamWgt(widget);
    followShownPage(this);
}

void ParamWgtContainer::insertParamWgt(ParamWgt* widget, int position)
{
    if (!widget)
        return;
    // Children usually sit in an inner holder, so the owner is the nearest
    // container above the widget, not its Qt parent.
    ParamWgtContainer* owner = owningContainer(widget);
    if (owner == this)
        return;
    if (owner)
        owner->removeParamWgt(widget);
    indexChild(widget);
    doInsertParamWgt(widget, position);
    followShownPage(this);
}

void ParamWgtContainer::removeParamWgt(ParamWgt* widget)
{
    if (!widget)
        return;
    unindexChild(widget);
    doRemoveParamWgt(widget);
}

ParamWgtContainer* ParamWgtContainer::owningContainer(const QWidget* widget)
{
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto* container = qobject_cast<ParamWgtContainer*>(ancestor))
            return container;
    }
    return nullptr;
}

void ParamWgtContainer::doRemoveParamWgt(ParamWgt* /*widget*/) {}

void ParamWgtContainer::doInsertParamWgt(ParamWgt* /*widget*/, int /*index*/) {}
