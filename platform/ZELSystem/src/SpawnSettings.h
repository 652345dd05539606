#pragma once

#include <csignal>
#include <string>
#include <vector>

#include <spawn.h>

namespace zel::detail {

// exec's argument vector over the strings, which must outlive it; null-terminated.
inline std::vector<char*> argumentVector(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Spawn settings every child of ours gets: default signal dispositions and an
// empty signal mask, so that the child does not inherit what the application
// ignores or blocks. extraFlags adds further POSIX_SPAWN_* flags.
struct SpawnAttributes
{
    posix_spawnattr_t attributes;
    bool ok = false;
    explicit SpawnAttributes(short extraFlags = 0)
    {
        if (::posix_spawnattr_init(&attributes) != 0)
            return;
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        ok = ::posix_spawnattr_setsigdefault(&attributes, &all) == 0
            && ::posix_spawnattr_setsigmask(&attributes, &none) == 0
            && ::posix_spawnattr_setflags(&attributes,
                                          static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | extraFlags))
                   == 0;
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

} // namespace zel::detail
