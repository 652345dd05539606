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
    // it runs already. Exits the process when ZEL_POSTENGINE_EXE is not set;
    // throws zel::Error naming the program and the reason when it cannot be
    // started (no such file, not executable, not a program).
    virtual void startEngine();
    // A new link to the engine; the caller owns it. Call after startEngine.
    // Throws zel::socketError when no engine takes the connection; at once,
    // naming the program, when the engine started here has ended.
    virtual EngineProtocolInterface* makeConnection();

    const std::string& host() const { return m_host; }
    unsigned short port() const { return m_port; }

private:
    unsigned short m_port;
    unsigned short m_viewerPort;
    unsigned short m_externalPort;
    std::string m_host;
    bool m_noStart;
    std::shared_ptr<StartedEngine> m_started; // watched until the connection is made
};

} // namespace zel
