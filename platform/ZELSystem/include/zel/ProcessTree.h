#pragma once

#include <sys/types.h>

namespace zel::ProcessTree {

constexpr int mostDescendants = 4096; // looked at in one round; more are ended round by round

struct Descendants
{
    pid_t pids[mostDescendants];
    int count = 0;
};

// Every process that descends from root and still runs, up to the capacity:
// those that moved to a group or a session of their own included (a process
// whose parent ends is adopted by a subreaper above it, so it stays below
// root when root is one). Read from /proc with plain system calls and no
// allocation, so that a process forked from one with threads may call it.
void findDescendants(pid_t root, Descendants* found);

} // namespace zel::ProcessTree
