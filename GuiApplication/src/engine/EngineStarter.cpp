#include <zel/EngineStarter.h>

#include <zel/ProcessControl.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/Socket.h>
#include <zel/ZELProtocol.h>

#include <cstdlib>
#include <iostream>

namespace zel {

namespace {
const unsigned short s_defaultPort = 25600;
const int s_connectSeconds = 10; // a just-started engine needs a moment to listen
} // namespace

EngineStarter::EngineStarter(unsigned short viewerPort, const std::string& host, unsigned short port,
                             bool noStart, unsigned short externalPort)
    : m_port(port)
    , m_viewerPort(viewerPort)
    , m_externalPort(externalPort)
    , m_host(host)
    , m_noStart(noStart)
{
}

EngineStarter::EngineStarter(const EngineStarter& other) = default;
EngineStarter& EngineStarter::operator=(const EngineStarter& other) = default;
EngineStarter::~EngineStarter() = default;

void EngineStarter::startEngine()
{
    if (m_host.empty())
        m_host = Socket::localHostName();
    if (m_port == 0)
        m_port = s_defaultPort;
    if (m_noStart)
        return;

    const char* executable = std::getenv("ZEL_POSTENGINE_EXE");
    if (!executable) {
        std::cerr << "ZEL_POSTENGINE_EXE not set" << std::endl;
        std::exit(1);
    }
    const std::vector<std::string> arguments{executable,
                                             "-g",
                                             "-p",
                                             std::to_string(m_port),
                                             "-v",
                                             "-vp",
                                             std::to_string(m_viewerPort),
                                             "-externalport",
                                             std::to_string(m_externalPort)};
    ProcessControl::instance()->startProcess(arguments, false, std::string());
}

EngineProtocolInterface* EngineStarter::makeConnection()
{
    return new RemoteEngineProtocol(std::make_unique<ZELProtocol>(m_host, m_port, s_connectSeconds));
}

} // namespace zel
