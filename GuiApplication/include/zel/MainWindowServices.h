#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

class PickHandlerIF;

// What the engine link, the parameter widgets, the dialogs and the message
// handler need of the application's main window. The window registers itself
// while it exists; without one (tools, tests) those areas do without.
class ZELGUIAPPLICATION_EXPORT MainWindowServices
{
public:
    static MainWindowServices* instance(); // null while no window is registered
    static MainWindowServices& required(); // fatal assertion when no window is registered
    static void registerInstance(MainWindowServices* services);
    static void unregisterInstance(MainWindowServices* services); // only when it is the registered one

    virtual void setProgress(int percent, const QString& text) = 0;
    virtual void resetProgress() = 0;
    virtual void showStatusMessage(const QString& text, int timeoutMs) = 0;
    // Called when the engine leaves: when it announces it is about to exit,
    // and when it ends the connection unannounced (the link's failure is
    // reported after it).
    virtual void quitApplication() = 0;
    virtual bool hasExternalComms() const = 0;
    virtual PickHandlerIF* getPickHandler() const = 0;
    virtual void showHelp(const QString& topic, const QString& section) = 0;

protected:
    MainWindowServices() = default;
    MainWindowServices(const MainWindowServices&) = default;
    MainWindowServices& operator=(const MainWindowServices&) = default;
    ~MainWindowServices() = default;
};
