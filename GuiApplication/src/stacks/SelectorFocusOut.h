#pragma once

#include <QFocusEvent>

// The focus-out handling of the value and host-parameter selectors: the
// owner hears every focus loss, and a Tab out is handed on to the owner
// instead of the button. False when the button's own handling is skipped.
template<class Selector>
bool announceFocusOut(Selector& selector, QFocusEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return true;
    emit selector.loseFocus(event);
    if (event->reason() != Qt::TabFocusReason)
        return true;
    emit selector.tabbedOut();
    return false;
}
