#pragma once

#include "ChildRun.h"
#include "EngineProcess.h"
#include "RecordingWindowServices.h"

#include <zel/ProcessingModeObserver.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QElapsedTimer>
#include <QStringList>
#include <QtTest>

#include <memory>

// The engine API is one per process at a time: the fixture deletes it at its
// end, so that tests, and the rows of a table, run one after another in one
// process, each with a fixture of its own.
class RecordingObserver final : public zel::ProcessingModeObserver
{
public:
    void enterProcessingMode() override
    {
        processing = true;
        events << QStringLiteral("enter");
    }
    void exitProcessingMode() override
    {
        processing = false;
        events << QStringLiteral("exit");
    }
    bool processing = false;
    QStringList events;
};

// The main window's services, an observer and the engine API connected to a port on loopback.
struct EngineInterfaceFixture
{
    explicit EngineInterfaceFixture(unsigned short port, int externalPort = 0)
        : window(externalPort > 0)
        , engine(new RemoteEngineInterface(&observer))
    {
        auto* protocol = new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", port, 10));
        engine->initialize(protocol);
    }
    // The engine API goes first, so that the next fixture of the process can register its own.
    ~EngineInterfaceFixture() { delete engine; }
    EngineInterfaceFixture(const EngineInterfaceFixture&) = delete;
    EngineInterfaceFixture& operator=(const EngineInterfaceFixture&) = delete;

    RecordingObserver observer;
    RecordingWindowServices window;
    RemoteEngineInterface* engine;
};

// The requests the engine received after the first `from`, up to a sentinel
// query sent now: the engine reads in order, so once the sentinel is in its
// trace, so is everything the library sent before it.
inline QStringList requestsBeforeSentinel(TracedEngine& engine, RemoteEngineInterface* library, int from)
{
    const QString sentinel = QStringLiteral("QURY evaluate expression,6*7");
    if (library->evaluateExpression(QStringLiteral("6*7")) != QLatin1String("42"))
        return {QStringLiteral("the sentinel query failed")};
    QStringList requests;
    QElapsedTimer clock;
    clock.start();
    // The trace may lag on a loaded machine: give up only near the test's own limit.
    while (!(requests = engine.requests().mid(from)).contains(sentinel) && clock.elapsed() < ChildRun::defaultTimeoutMs())
        QTest::qWait(10); // reads the engine's trace
    requests.removeOne(sentinel);
    return requests;
}

// The command texts among those requests, as the trace shows them: line
// feeds written as "\\n".
inline QStringList tracedCommandsBeforeSentinel(TracedEngine& engine, RemoteEngineInterface* library, int from)
{
    QStringList commands;
    for (const QString& request : requestsBeforeSentinel(engine, library, from)) {
        if (request.startsWith(QLatin1String("SKSL ")))
            commands << request.mid(5);
    }
    return commands;
}

// The same, line feeds restored.
inline QStringList commandsBeforeSentinel(TracedEngine& engine, RemoteEngineInterface* library, int from)
{
    QStringList commands = tracedCommandsBeforeSentinel(engine, library, from);
    for (QString& command : commands)
        command.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return commands;
}
