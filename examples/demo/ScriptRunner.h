#pragma once

#include <QObject>
#include <QStringList>

#include <cstdio>

class RemoteEngineInterface;

// Sends KSL commands to the engine one at a time: each goes once the engine
// is idle and the object cache has followed the previous one. With printing
// on, the cache's object state is written to the output after every update:
//
//     === state N
//     <the root's external object state, as getObjectExternalKSL gives it>
//     === end
//
// A script file holds KSL blocks separated by blank lines; each block is one
// command. Lines starting with "#" are comments; a block of comments alone is
// no command.
class ScriptRunner : public QObject
{
    Q_OBJECT

public:
    explicit ScriptRunner(RemoteEngineInterface* engine, QObject* parent = nullptr);

    static QStringList splitBlocks(const QString& script);

    void setPrintStates(std::FILE* output) { m_output = output; } // null: print nothing
    void append(const QString& command); // sent after the commands before it
    bool isDone() const { return !m_running; }

signals:
    void allDone(); // every command has been sent and its update has arrived

private:
    void sendNextWhenIdle();
    void objectListsUpdated();
    void printState();

    RemoteEngineInterface* m_engine;
    QStringList m_commands;
    bool m_running = false;  // a command is waiting for the idle engine or is with it
    bool m_inFlight = false; // a command of ours is with the engine
    std::FILE* m_output = nullptr;
    int m_updates = 0;
};
