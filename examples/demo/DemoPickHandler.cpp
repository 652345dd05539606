#include "DemoPickHandler.h"

#include "DemoFrameRows.h"
#include "ObjectTreeView.h"

#include <zel/KSLValueRefusal.h>
#include <zel/ParamWgt.h>

#include <QMouseEvent>

DemoPickHandler::DemoPickHandler(ObjectTreeView* tree)
    : m_tree(tree)
{
    tree->view()->viewport()->installEventFilter(this);
}

ParamWgt* DemoPickHandler::requester() const
{
    return m_requester;
}

void DemoPickHandler::notifyPointPicking(ParamWgt* requester, bool on)
{
    if (on)
        m_requester = requester;
    else if (m_requester == requester)
        stopPickNotification();
}

void DemoPickHandler::stopPickNotification()
{
    m_requester = nullptr;
    m_active = false;
    emit pickingFinished();
}

bool DemoPickHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_requester || !m_tree || watched != m_tree->view()->viewport())
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease
        && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QString path = m_tree->objectPathAt(mouse->pos());
    if (path.isEmpty())
        return false; // empty space: the tree's own handling
    if (event->type() == QEvent::MouseButtonPress)
        deliver(path, mouse->modifiers().testFlag(Qt::ControlModifier));
    return true; // a pick does not select the object
}

void DemoPickHandler::deliver(const QString& path, bool toggle)
{
    // A row reads the picked paths as a list: a path holding its separator
    // would reach it as two objects, so the pick is refused while it is made.
    if (zel::refuseKSL(zel::makeKSLList({path}, QStringLiteral("picked path"))))
        return;
    const QPointer<ParamWgt> requester = m_requester;
    // As a viewer hands over a picked point, in the data file's length units.
    if (std::optional<std::array<float, 3>> point = DemoFrameRows::pickedPoint(path))
        requester->setPickedValueInBaseUnits(point->data(), path, {});
    if (!requester)
        return;
    requester->setPickedValue(nullptr, path, toggle);
    if (requester && !toggle)
        requester->setPicking(false); // a plain pick ends the wait
}
