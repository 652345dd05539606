#include <zel/EngineStarter.h>

#include <zel/Error.h>
#include <zel/ProcessControl.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ProcessTree.h>
#include <zel/ServingSocket.h>
#include <zel/Socket.h>
#include <zel/SocketError.h>
#include <zel/StringUtilities.h>
#include <zel/WatchedProcess.h>
#include <zel/ZELProtocol.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zel {

namespace {
const unsigned short s_defaultPort = 25600;
const int s_connectSeconds = 10; // a just-started engine needs a moment to listen
const int s_retryPauseMs = 50;
const int s_servingLooks = 100; // a millisecond apart

// How a program that ended before the connection ended, for the message.
std::string endingOf(int waitStatus)
{
    if (WIFSIGNALED(waitStatus))
        return "was killed by signal " + std::to_string(WTERMSIG(waitStatus));
    return "ended with exit status " + std::to_string(WEXITSTATUS(waitStatus));
}

std::string userName(uid_t user)
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return StringUtilities::quoted(found->pw_name) + " (" + std::to_string(user) + ")";
    return std::to_string(user);
}

// Who holds a socket that is not the started program's, for the message.
std::string strangerOf(const ServingSocket::Socket& socket)
{
    const ServingSocket::Holder holder = ServingSocket::findHolder(socket.inode);
    if (holder.pid > 0)
        return StringUtilities::quoted(holder.name) + " (process " + std::to_string(holder.pid) + ", user "
               + userName(socket.owner) + ")";
    if (socket.owner != ::geteuid())
        return "a program of user " + userName(socket.owner) + ", whose processes this user cannot see";
    return "a program of this user that has gone or cannot be seen";
}
} // namespace

// The engine program started here, watched until it takes the connection.
// One that ends with a failure will never take it; one that ends well may
// have handed the engine on (a launcher), so the connection is tried on.
// Given up on, it is ended with its process group.
class StartedEngine
{
public:
    explicit StartedEngine(std::string program)
        : m_program(std::move(program))
    {
    }

    // False with the system's error number in *error when it cannot start.
    bool start(const std::vector<std::string>& arguments, int* error) { return m_process.start(arguments, error); }

    // Waits up to timeoutMs for the program to end; when it has ended with a
    // failure, ends what it started and throws.
    void throwIfFailed(int timeoutMs, const std::string& address)
    {
        int waitStatus = 0;
        if (m_ended || !m_process.hasEnded(timeoutMs, &waitStatus)) {
            if (m_ended && timeoutMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
            return;
        }
        m_ended = true;
        if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)
            return;
        m_process.end();
        throw socketError("EngineStarter", "makeConnection",
                          "The engine program " + StringUtilities::quoted(m_program) + " " + endingOf(waitStatus)
                              + " before it took the connection to " + address + ".");
    }

    [[noreturn]] void giveUp(const std::string& address, const std::string& reason)
    {
        m_process.end();
        throw socketError("EngineStarter", "makeConnection",
                          "The engine program " + StringUtilities::quoted(m_program)
                              + " did not take the connection to " + address + " within "
                              + std::to_string(s_connectSeconds) + " s (last try: " + reason + ").");
    }

    // Only the program started here may serve the connection: a listener of
    // another program that took the port first is refused, whoever runs it.
    // False when nothing serves it any more (the try failed); throws, ending
    // the program, when another program does.
    bool checkServes(const Socket& connection, const std::string& address)
    {
        ServingSocket::Serving serving;
        // A connection just taken may have left its listener's queue but not yet reached its taker.
        for (int look = 0; look < s_servingLooks && serving.found == ServingSocket::Found::NotFound; ++look) {
            if (look > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            serving = ServingSocket::servingEnd(connection.descriptor());
        }
        if (serving.found == ServingSocket::Found::NotFound) {
            if (connection.peerHasClosed())
                return false;
            refuse(address, "the connection leads to no program this computer shows");
        }
        // The program itself mostly holds it: its descendants are looked for
        // only when it does not (a launcher's engine). One that has ended is
        // not looked at: its number may be another process's by now.
        const pid_t program = m_process.processId();
        const bool programRuns = !m_process.hasEnded(0);
        std::unique_ptr<ProcessTree::Descendants> started;
        for (const ServingSocket::Socket& socket : serving.sockets) {
            if (programRuns && ServingSocket::isHeldBy(socket.inode, &program, 1))
                continue;
            if (!started) {
                started = std::make_unique<ProcessTree::Descendants>();
                m_process.findProcesses(started.get());
            }
            if (!ServingSocket::isHeldBy(socket.inode, started->pids, started->count))
                refuse(address, "another program holds the port: " + strangerOf(socket));
        }
        return true;
    }

    void release() { m_process.release(); } // it has taken the connection: it runs on alone

private:
    [[noreturn]] void refuse(const std::string& address, const std::string& reason)
    {
        m_process.end();
        throw socketError("EngineStarter", "makeConnection",
                          "The engine program " + StringUtilities::quoted(m_program) + " was not connected to at "
                              + address + ": " + reason + ". The engine program has been ended.");
    }

    std::string m_program;
    WatchedProcess m_process; // its destructor ends a program given up on
    bool m_ended = false;     // with status 0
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
    if (!*executable)
        throw Error("EngineStarter", "startEngine",
                    "Cannot start the engine program: the variable ZEL_POSTENGINE_EXE that names it is empty.");
    const std::vector<std::string> arguments{executable,
                                             "-g",
                                             "-p",
                                             std::to_string(m_port),
                                             "-v",
                                             "-vp",
                                             std::to_string(m_viewerPort),
                                             "-externalport",
                                             std::to_string(m_externalPort)};
    m_started.reset(); // an engine started before and not connected is ended
    auto started = std::make_shared<StartedEngine>(arguments.front());
    int error = 0;
    if (!started->start(arguments, &error))
        throw Error("EngineStarter", "startEngine",
                    "Cannot start the engine program " + StringUtilities::quoted(arguments.front()) + ": "
                        + ProcessControl::startFailureReason(arguments.front(), error));
    m_started = std::move(started);
}

// An engine started here is tried until it listens; given up on at once when
// it fails first, and after the time-out otherwise.
EngineProtocolInterface* EngineStarter::makeConnection()
{
    if (!m_started)
        return new RemoteEngineProtocol(std::make_unique<ZELProtocol>(m_host, m_port, s_connectSeconds));
    const std::shared_ptr<StartedEngine> started = std::move(m_started); // ended here unless it connects
    const std::string address = m_host + ":" + std::to_string(m_port);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(s_connectSeconds);
    for (;;) {
        started->throwIfFailed(0, address);
        std::string failure = "the connection ended at once";
        std::unique_ptr<Socket> socket;
        try {
            socket.reset(Socket::connectTo(m_host, m_port));
        } catch (const socketError& e) {
            failure = e.text();
        }
        if (socket && started->checkServes(*socket, address)) {
            started->release();
            return new RemoteEngineProtocol(std::make_unique<ZELProtocol>(std::move(socket)));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            started->giveUp(address, failure);
        started->throwIfFailed(s_retryPauseMs, address); // the pause between tries
    }
}

} // namespace zel
