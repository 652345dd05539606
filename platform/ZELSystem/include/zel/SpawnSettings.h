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

// Signal settings every child of ours gets: default dispositions and an empty
// signal mask, so that the child does not inherit what the application
// ignores or blocks. Sets the signals to put back to default, and the mask.
inline void childSignalSettings(sigset_t* toDefault, sigset_t* mask)
{
    sigfillset(toDefault);
    sigemptyset(mask);
}

// The spawn attributes that give a child those settings. extraFlags adds
// further POSIX_SPAWN_* flags.
struct SpawnAttributes
{
    posix_spawnattr_t attributes;
    bool ok = false;
    explicit SpawnAttributes(short extraFlags = 0)
    {
        if (::posix_spawnattr_init(&attributes) != 0)
            return;
        sigset_t toDefault;
        sigset_t mask;
        childSignalSettings(&toDefault, &mask);
        ok = ::posix_spawnattr_setsigdefault(&attributes, &toDefault) == 0
            && ::posix_spawnattr_setsigmask(&attributes, &mask) == 0
            && ::posix_spawnattr_setflags(&attributes,
                                          static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | extraFlags))
                   == 0;
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// The same settings in a child made with fork, just before its exec (which
// resets handled signals to default itself, but keeps ignored ones ignored
// and the mask). Async-signal-safe.
inline void applyChildSignalSettings()
{
    sigset_t toDefault;
    sigset_t mask;
    childSignalSettings(&toDefault, &mask);
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP && sigismember(&toDefault, signal) == 1)
            ::sigaction(signal, &byDefault, nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
}

} // namespace zel::detail
