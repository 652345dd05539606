#pragma once

#include <zel/MainWindowServices.h>
#include <zel/PickHandlerIF.h>

// Editors stop point picking before every apply and every change of the
// edited object, so no picked point lands in a row that no longer shows it.
inline void stopPointPicking()
{
    if (PickHandlerIF* handler = MainWindowServices::required().getPickHandler())
        handler->stopPickNotification();
}
