#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QObject>

class ParamWgt;

// The application's graphics viewer as point picking sees it. The application
// implements it and registers one instance with the main window, which owns it.
class ZELGUIAPPLICATION_EXPORT PickHandlerIF : public QObject
{
    Q_OBJECT

public:
    PickHandlerIF();

    // Called with true just before a widget asks for picking.
    virtual void setPickingActive(bool active) = 0;
    virtual bool isPickingActive() const = 0;
    // Start (on true) or stop delivering picked points to requester.
    virtual void notifyPointPicking(ParamWgt* requester, bool on) = 0;
    // Stop delivering picked points, whichever widget asked.
    virtual void stopPickNotification() = 0;

    // For the application's own use; the library does not call these.
    virtual void notifyObjectPicking(ParamWgt* requester, bool on) = 0;
    virtual void stopObjectPickNotification() = 0;
    virtual void setPickTolerance(int pixels) = 0;
    virtual void clearPickHighlight() = 0;

Q_SIGNALS:
    void pickingFinished(); // emitted by the implementation when picking ends
};
