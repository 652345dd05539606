#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>

#include <pthread.h>

// What a started program shows of the signal state it was given: a program
// must start with an empty signal mask and default dispositions, whatever
// the application blocks or ignores.
namespace zel::test {

// Changes this thread's signal state as an application might, for as long as
// it lives: SIGUSR2 blocked, SIGUSR1 and SIGXFSZ ignored.
class SignalStateChanges
{
public:
    SignalStateChanges()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR2);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &m_mask);
        m_usr1 = std::signal(SIGUSR1, SIG_IGN);
        m_xfsz = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~SignalStateChanges()
    {
        std::signal(SIGXFSZ, m_xfsz);
        std::signal(SIGUSR1, m_usr1);
        ::pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    }
    SignalStateChanges(const SignalStateChanges&) = delete;
    SignalStateChanges& operator=(const SignalStateChanges&) = delete;

private:
    sigset_t m_mask;
    void (*m_usr1)(int);
    void (*m_xfsz)(int);
};

// Writes an executable /bin/sh program to the file program that writes its
// own SigBlk and SigIgn lines of /proc/PID/status to the file output (there
// whole once it is there), then runs tail; false when it cannot. The program
// reads its status with built-in commands only, before it starts any command:
// while a shell forks a command it blocks every signal of its own, and a
// command reading the shell's status then could see that mask instead of the
// one the shell was started with.
inline bool writeSignalReporter(const QString& program, const QString& output, const QByteArray& tail = QByteArray())
{
    QByteArray script = R"(#!/bin/sh
exec 3< /proc/$$/status 4> "OUTPUT.tmp"
while IFS= read -r line <&3; do
    case $line in Sig[BI]*) printf '%s\n' "$line" >&4 ;; esac
done
exec 3<&- 4>&-
mv "OUTPUT.tmp" "OUTPUT"
)";
    script.replace("OUTPUT", QFile::encodeName(output));
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly) || file.write(script + tail) != script.size() + tail.size())
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The signals blocked and ignored, as a signal report wrote them (signal n is
// bit n - 1), the ignored ones without the C library's own between the
// standard and the real-time signals: its spawn keeps them ignored across
// exec, and no program can use them. read is false when the file does not
// hold the two lines.
struct SignalState
{
    bool read = false;
    quint64 blocked = 0;
    quint64 ignored = 0;
};

inline SignalState readSignalReport(const QString& output)
{
    SignalState state;
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return state;
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    if (lines.size() != 2 || !lines.at(0).startsWith("SigBlk:\t") || !lines.at(1).startsWith("SigIgn:\t"))
        return state;
    quint64 libraryOwn = 0;
    for (int signal = 32; signal < SIGRTMIN; ++signal)
        libraryOwn |= quint64(1) << (signal - 1);
    bool blockedRead = false;
    bool ignoredRead = false;
    state.blocked = lines.at(0).mid(8).toULongLong(&blockedRead, 16);
    state.ignored = lines.at(1).mid(8).toULongLong(&ignoredRead, 16) & ~libraryOwn;
    state.read = blockedRead && ignoredRead;
    return state;
}

} // namespace zel::test
