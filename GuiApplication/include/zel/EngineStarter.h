#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <memory>
#include <string>

class EngineProtocolInterface;

namespace zel {

class StartedEngine;

// Starts the computation engine as a child process and opens the link to it.
class ZELGUIAPPLICATION_EXPORT EngineStarter
{
public:
    EngineStarter(unsigned short viewerPort, const std::string& host, unsigned short port, bool noStart,
                  unsigned short externalPort);
    EngineStarter(const EngineStarter& other);
    EngineStarter& operator=(const EngineStarter& other);
    virtual ~EngineStarter();

    // Fills in the local host and port 25600, then starts the engine unless
    // it runs already: the program ZEL_POSTENGINE_EXE names (a name without
    // "/" looked up on PATH), detached, with default signal handling. Exits
    // the process when ZEL_POSTENGINE_EXE is not set; throws zel::Error
    // naming the program and the reason when it cannot be started (empty
    // variable, no such file, not executable, not a program, a folder, a
    // missing "#!" interpreter).
    virtual void startEngine();
    // A new link to the engine; the caller owns it. Call after startEngine.
    // Tries for up to 10 s; throws zel::socketError when no engine takes the
    // connection, at once when the engine started here ends with a failure
    // (one that ends with status 0 may have handed the engine on). A
    // connection to an engine started here is used only when that program,
    // or a process that descends from it, holds the socket that serves it;
    // when another program does (it took the port first), the error names
    // it and nothing is connected. An engine started here and given up on
    // or refused is ended with its process group and its descendants.
    virtual EngineProtocolInterface* makeConnection();

    const std::string& host() const { return m_host; }
    unsigned short port() const { return m_port; }

private:
    unsigned short m_port;
    unsigned short m_viewerPort;
    unsigned short m_externalPort;
    std::string m_host;
    bool m_noStart;
    std::shared_ptr<StartedEngine> m_started; // watched until the connection is made; ended when dropped before
};

} // namespace zel
