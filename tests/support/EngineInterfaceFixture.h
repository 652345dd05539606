#pragma once

#include "ChildRun.h"
#include "RecordingWindowServices.h"

#include <zel/ProcessingModeObserver.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QStringList>
#include <QtTest>

#include <memory>

// The engine API is one per process: each test runs in a child process of its own (ZEL_RUN_IN_CHILD).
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

    RecordingObserver observer;
    RecordingWindowServices window;
    RemoteEngineInterface* engine; // lives as long as the process, like the application's
};
