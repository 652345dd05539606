#pragma once

#include "DemoOptions.h"

#include <zel/EngineStarter.h>
#include <zel/QTApplication.h>
#include <zel/SocketServer.h>

#include <memory>
#include <optional>

class DemoHostLink;
class DemoMainWindow;
class EngineProtocolInterface;
namespace zel {
class Error;
}
class ScriptRunner;

// The demo application: starts (or connects to) the engine, loads the demo
// model, shows the object tree, and runs the commands of the command line.
class DemoApplication : public zel::QTApplication
{
public:
    int run(int argc, char** argv) override;
    void unexpectedError(const std::string& text) override;

private:
    std::optional<zel::EngineStarter> startEngine(); // or the one to connect to; none when it cannot start
    EngineProtocolInterface* connectToEngine(zel::EngineStarter& starter); // null when no engine answers
    static void reportNoEngine(const zel::EngineStarter& starter, const zel::Error& error);
    void queueCommands(ScriptRunner& runner);
    void allCommandsDone(DemoMainWindow& window);
    void focusParameterRow(DemoMainWindow& window);
    void showStartPage(DemoMainWindow& window);
    void screenshotWhileSolving(DemoMainWindow& window);
    bool takeScreenshots(DemoMainWindow& window);

    DemoOptions m_options;
    QString m_script; // the text of the --script file
    DemoHostLink* m_hostLink = nullptr; // --host: owned by the window
    bool m_hostExchangeDone = false;
    std::unique_ptr<zel::ReservedPort> m_enginePort; // for the engine started, until it is connected
};
