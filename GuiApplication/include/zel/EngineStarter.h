#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>

class EngineProtocolInterface;

namespace zel {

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
    // it runs already. Exits the process when ZEL_POSTENGINE_EXE is not set.
    virtual void startEngine();
    // A new link to the engine; the caller owns it. Call after startEngine.
    virtual EngineProtocolInterface* makeConnection();

    const std::string& host() const { return m_host; }
    unsigned short port() const { return m_port; }

private:
    unsigned short m_port;
    unsigned short m_viewerPort;
    unsigned short m_externalPort;
    std::string m_host;
    bool m_noStart;
};

} // namespace zel
