/*
 * Answers a widget's tool tip events with text that a source supplies for the mouse position,
 * shown while the mouse stays in the area the source fills in.
 */
#include <zel/DynamicToolTip.h>
#include <zel/DynamicToolTipSource.h>

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

DynamicToolTip::DynamicToolTip(QWidget* watched, DynamicToolTipSource* source)
    : QObject(watched)
    , m_watched(watched)
    , m_source(source)
{
    if (watched && source)
        watched->installEventFilter(this);
}

bool DynamicToolTip::eventFilter(QObject* object, QEvent* event)
{
    if (object != m_watched || event->type() != QEvent::ToolTip)
        return QObject::eventFilter(object, event);

    const auto* helpEvent = static_cast<QHelpEvent*>(event);
    QRect validArea;
    const QString text = m_source->getToolTip(helpEvent->pos(), validArea);
    if (!text.isEmpty() && validArea.isValid())
        QToolTip::showText(helpEvent->globalPos(), text, m_watched, validArea);
    // The event ends here even without a text, so the widget's own tool tip stays away.
    return true;
}
