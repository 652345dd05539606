// Stand-in help server. Run as "zel_helpserver -cp CLASSPATH Launcher -lang LANG"
// (the launch line of the help client). It prints the port it listens on as
// its first output, then reads one command per line from each connection
// until "QUIT". Every line received is appended to the file named by
// ZEL_HELPSERVER_LOG, after a line "ARGS ..." with its arguments and a line
// "PID n".
//
// It ends when the process that started it ends.
//
// ZEL_HELPSERVER_MODE switches on failure behaviour for tests:
//   "banner"  prints a text that is not a port, then waits for ever;
//   "silent"  prints nothing and waits for ever.

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string s_logFile;

void logLine(const std::string& line)
{
    if (s_logFile.empty())
        return;
    std::ofstream log(s_logFile, std::ios::app);
    log << line << '\n';
}

[[noreturn]] void waitForEver()
{
    for (;;)
        ::pause();
}

// The address the machine's host name resolves to, or loopback.
in_addr listenAddress()
{
    in_addr result{};
    result.s_addr = htonl(INADDR_LOOPBACK);
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return result;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &addresses) == 0 && addresses) {
        result = reinterpret_cast<sockaddr_in*>(addresses->ai_addr)->sin_addr;
        ::freeaddrinfo(addresses);
    }
    return result;
}

int listenOnFreePort(unsigned short& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = listenAddress();
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("zel_helpserver");
        std::exit(1);
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Logs the lines of one connection; true when one of them was "QUIT".
bool serveConnection(int fd)
{
    std::string pending;
    char buffer[512];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        pending.append(buffer, static_cast<std::size_t>(count));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            logLine(line);
            if (line == "QUIT")
                return true;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The stand-in serves the application that started it and ends with it, so
    // tests and demo runs leave no servers behind.
    const pid_t starter = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != starter)
        return 0;

    if (const char* log = std::getenv("ZEL_HELPSERVER_LOG"))
        s_logFile = log;
    std::string arguments = "ARGS";
    for (int i = 1; i < argc; ++i)
        arguments += std::string(" ") + argv[i];
    logLine(arguments);
    logLine("PID " + std::to_string(::getpid()));

    const std::string mode = std::getenv("ZEL_HELPSERVER_MODE") ? std::getenv("ZEL_HELPSERVER_MODE") : "";
    if (mode == "silent")
        waitForEver();
    if (mode == "banner") {
        std::printf("Error: could not find or load main class Launcher\n");
        std::fflush(stdout);
        waitForEver();
    }

    unsigned short port = 0;
    const int server = listenOnFreePort(port);
    std::printf("%u\n", static_cast<unsigned>(port));
    std::fflush(stdout);

    for (;;) {
        const int connection = ::accept(server, nullptr, nullptr);
        if (connection < 0)
            continue;
        const bool quit = serveConnection(connection);
        ::close(connection);
        if (quit)
            break;
    }
    ::close(server);
    return 0;
}
