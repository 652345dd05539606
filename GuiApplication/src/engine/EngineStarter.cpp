#include <zel/EngineStarter.h>

#include <zel/Error.h>
#include <zel/ProcessControl.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/Socket.h>
#include <zel/SocketError.h>
#include <zel/ZELProtocol.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <unistd.h>

namespace zel {

namespace {
const unsigned short s_defaultPort = 25600;
const int s_connectSeconds = 10; // a just-started engine needs a moment to listen
const int s_retryPauseMs = 50;
} // namespace

// The engine program started here, watched while the connection waits for it
// to listen: one that has ended will never take it.
class StartedEngine
{
public:
    StartedEngine(std::string program, int watchHandle)
        : m_program(std::move(program))
        , m_watch(watchHandle)
    {
    }
    ~StartedEngine() { ::close(m_watch); }
    StartedEngine(const StartedEngine&) = delete;
    StartedEngine& operator=(const StartedEngine&) = delete;

    // Waits up to timeoutMs for the program to end; throws once it has.
    void throwIfEnded(int timeoutMs, const std::string& address) const
    {
        if (ProcessControl::hasProcessEnded(m_watch, timeoutMs))
            throw socketError("EngineStarter", "makeConnection",
                              "The engine program \"" + m_program + "\" ended before it took the connection to "
                                  + address + ".");
    }

private:
    std::string m_program;
    int m_watch;
};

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
    int error = 0;
    const int watch = ProcessControl::instance()->startWatchedProcess(arguments, std::string(), &error);
    if (watch < 0)
        throw Error("EngineStarter", "startEngine",
                    "Cannot start the engine program \"" + arguments.front() + "\": " + std::strerror(error));
    m_started = std::make_shared<StartedEngine>(arguments.front(), watch);
}

// An engine started here is tried until it listens, and given up on at once
// when it ends first.
EngineProtocolInterface* EngineStarter::makeConnection()
{
    if (!m_started)
        return new RemoteEngineProtocol(std::make_unique<ZELProtocol>(m_host, m_port, s_connectSeconds));
    const std::string address = m_host + ":" + std::to_string(m_port);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(s_connectSeconds);
    for (;;) {
        m_started->throwIfEnded(0, address);
        try {
            std::unique_ptr<Socket> socket(Socket::connectTo(m_host, m_port));
            m_started.reset(); // it listens: its start is over
            return new RemoteEngineProtocol(std::make_unique<ZELProtocol>(std::move(socket)));
        } catch (const socketError&) {
            if (std::chrono::steady_clock::now() >= deadline)
                throw;
        }
        m_started->throwIfEnded(s_retryPauseMs, address); // the pause between tries
    }
}

} // namespace zel
