#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace zel::ServingSocket {

// A socket of this computer, as /proc/net/tcp and tcp6 show it (Linux).
struct Socket
{
    unsigned long long inode = 0;
    uid_t owner = 0; // the user who made it
};

enum class Found {
    Accepted,   // the other end has taken the connection: the one socket that serves it
    Queued,     // it waits to be taken: one of the listeners on its port holds it
    NotFound,   // nothing of this computer serves it (gone, or on another computer)
};

struct Serving
{
    Found found = Found::NotFound;
    std::vector<Socket> sockets; // Accepted: the accepted one; Queued: every listener that may hold the connection
};

// What serves the other end of the TCP connection on the descriptor. Listeners
// are listed before connections in /proc, so a connection still waiting to be
// taken is held by a listener that was there when the listeners were read:
// one at the address connected to or at any address, on its port.
Serving servingEnd(int connection);

// True when one of the processes holds the socket (/proc/PID/fd).
bool isHeldBy(unsigned long long inode, const pid_t* pids, int count);

// The process that holds the socket, as far as this user can read the
// descriptors of others: pid 0 when none was found.
struct Holder
{
    pid_t pid = 0;
    std::string name; // its /proc/PID/comm
};
Holder findHolder(unsigned long long inode);

} // namespace zel::ServingSocket
