#include <zel/ServingSocket.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zel::ServingSocket {

namespace {

using Address = std::array<unsigned char, 16>; // IPv6; IPv4 as ::ffff:a.b.c.d

struct Endpoint
{
    Address address{};
    unsigned port = 0;
    bool operator==(const Endpoint& other) const { return address == other.address && port == other.port; }
};

struct Entry
{
    Endpoint local;
    Endpoint remote;
    bool listening = false;
    Socket socket;
};

const char c_listenState[] = "0A";

Address mappedIPv4(const void* networkOrder)
{
    Address address{};
    address[10] = 0xff;
    address[11] = 0xff;
    std::memcpy(address.data() + 12, networkOrder, 4);
    return address;
}

bool isAny(const Address& address)
{
    static const Address ipv6Any{};
    static const Address ipv4Any = mappedIPv4("\0\0\0\0");
    return address == ipv6Any || address == ipv4Any;
}

bool endpointOf(const sockaddr_storage& storage, Endpoint* endpoint)
{
    if (storage.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(storage);
        endpoint->address = mappedIPv4(&in.sin_addr);
        endpoint->port = ntohs(in.sin_port);
        return true;
    }
    if (storage.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(storage);
        std::memcpy(endpoint->address.data(), &in6.sin6_addr, 16);
        endpoint->port = ntohs(in6.sin6_port);
        return true;
    }
    return false;
}

bool parseHex(const std::string& text, std::uint32_t* value)
{
    if (text.empty() || text.size() > 8)
        return false;
    char* end = nullptr;
    *value = static_cast<std::uint32_t>(std::strtoul(text.c_str(), &end, 16));
    return end && *end == '\0';
}

// "0100007F:1F90" (IPv4) or 32 hex digits and a port (IPv6): each group of 8
// digits is a 32-bit word of the address as it lies in memory, printed as a number.
bool parseEndpoint(const std::string& text, Endpoint* endpoint)
{
    const std::size_t colon = text.find(':');
    std::uint32_t port = 0;
    if (colon == std::string::npos || !parseHex(text.substr(colon + 1), &port))
        return false;
    endpoint->port = port;
    const std::string digits = text.substr(0, colon);
    if (digits.size() == 8) {
        std::uint32_t word = 0;
        if (!parseHex(digits, &word))
            return false;
        endpoint->address = mappedIPv4(&word);
        return true;
    }
    if (digits.size() != 32)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint32_t word = 0;
        if (!parseHex(digits.substr(8 * i, 8), &word))
            return false;
        std::memcpy(endpoint->address.data() + 4 * i, &word, 4);
    }
    return true;
}

// "sl local remote st tx:rx tr:when retrnsmt uid timeout inode ..."
bool parseEntry(const std::string& line, Entry* entry)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (fields.size() < 10) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return false;
        const std::size_t end = line.find(' ', at);
        fields.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end;
    }
    if (fields.size() < 10 || !parseEndpoint(fields[1], &entry->local) || !parseEndpoint(fields[2], &entry->remote))
        return false;
    entry->listening = fields[3] == c_listenState;
    entry->socket.owner = static_cast<uid_t>(std::strtoul(fields[7].c_str(), nullptr, 10));
    entry->socket.inode = std::strtoull(fields[9].c_str(), nullptr, 10);
    return true;
}

// The whole file in as few reads as the kernel makes it.
std::string readAll(const char* path)
{
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

std::vector<Entry> readTable(const char* path)
{
    std::vector<Entry> entries;
    const std::string text = readAll(path);
    std::size_t at = text.find('\n'); // past the heading
    while (at != std::string::npos && at + 1 < text.size()) {
        const std::size_t end = text.find('\n', at + 1);
        Entry entry;
        if (parseEntry(text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1), &entry))
            entries.push_back(entry);
        at = end;
    }
    return entries;
}

// The server's end of the connection in one table, read once: the accepted
// socket, or the listeners that were there before it was seen waiting.
Serving servingIn(const std::vector<Entry>& table, const Endpoint& server, const Endpoint& client)
{
    Serving serving;
    std::vector<Socket> listeners;
    for (const Entry& entry : table) {
        if (entry.listening) {
            const bool atAddress = entry.local.address == server.address || isAny(entry.local.address);
            if (entry.local.port == server.port && atAddress)
                listeners.push_back(entry.socket);
        } else if (entry.local == server && entry.remote == client) {
            if (entry.socket.inode != 0) {
                serving.found = Found::Accepted;
                serving.sockets = {entry.socket};
            } else if (!listeners.empty()) {
                serving.found = Found::Queued;
                serving.sockets = listeners;
            }
            return serving;
        }
    }
    return serving;
}

std::string procPath(pid_t pid, const char* leaf)
{
    return "/proc/" + std::to_string(pid) + "/" + leaf;
}

// True when the process holds the socket; false also when its descriptors cannot be read.
bool holds(pid_t pid, const std::string& link)
{
    DIR* descriptors = ::opendir(procPath(pid, "fd").c_str());
    if (!descriptors)
        return false;
    const int folder = ::dirfd(descriptors);
    bool found = false;
    while (const dirent* entry = ::readdir(descriptors)) {
        char target[64];
        const ssize_t size = ::readlinkat(folder, entry->d_name, target, sizeof target);
        if (size > 0 && link.compare(0, std::string::npos, target, static_cast<std::size_t>(size)) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(descriptors);
    return found;
}

std::string socketLink(unsigned long long inode)
{
    return "socket:[" + std::to_string(inode) + "]";
}

} // namespace

Serving servingEnd(int connection)
{
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localSize = sizeof local;
    socklen_t peerSize = sizeof peer;
    Endpoint client;
    Endpoint server;
    if (::getsockname(connection, reinterpret_cast<sockaddr*>(&local), &localSize) != 0
        || ::getpeername(connection, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0
        || !endpointOf(local, &client) || !endpointOf(peer, &server))
        return Serving();
    // A listener of one family holds its waiting connections in its own table.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        const Serving serving = servingIn(readTable(table), server, client);
        if (serving.found != Found::NotFound)
            return serving;
    }
    return Serving();
}

bool isHeldBy(unsigned long long inode, const pid_t* pids, int count)
{
    const std::string link = socketLink(inode);
    for (int i = 0; i < count; ++i)
        if (holds(pids[i], link))
            return true;
    return false;
}

Holder findHolder(unsigned long long inode)
{
    Holder holder;
    const std::string link = socketLink(inode);
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return holder;
    while (const dirent* entry = ::readdir(processes)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || !holds(static_cast<pid_t>(pid), link))
            continue;
        holder.pid = static_cast<pid_t>(pid);
        const int fd = ::open(procPath(holder.pid, "comm").c_str(), O_RDONLY | O_CLOEXEC);
        char name[64] = {};
        const ssize_t got = fd >= 0 ? ::read(fd, name, sizeof name - 1) : -1;
        if (fd >= 0)
            ::close(fd);
        if (got > 0)
            holder.name.assign(name, static_cast<std::size_t>(name[got - 1] == '\n' ? got - 1 : got));
        break;
    }
    ::closedir(processes);
    return holder;
}

} // namespace zel::ServingSocket
