#pragma once

#include "ChildRun.h"

#include <zel/AppWindowBase.h>
#include <zel/ProcessingModeObserver.h>
#include <zel/ProgressWgt.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QtTest>

#include <memory>

// The engine API is one per process: each test runs in a child process of its own (ZEL_RUN_IN_CHILD).
class TestWindow : public AppWindowBase
{
public:
    explicit TestWindow(int externalPort = 0) : AppWindowBase(false, externalPort) {}
    void quitApplication() override { ++quits; }
    int quits = 0;

    int percent() const { return bar() ? bar()->value() : -1; }
    bool progressShown() const { return progressWidget() && !progressWidget()->isHidden(); }
    QString progressText() const
    {
        const QLabel* label = progressWidget() ? progressWidget()->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    }

private:
    QProgressBar* bar() const { return progressWidget() ? progressWidget()->findChild<QProgressBar*>() : nullptr; }
};

class RecordingObserver : public zel::ProcessingModeObserver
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

// A main window, an observer and the engine API connected to a port on loopback.
struct EngineInterfaceFixture
{
    explicit EngineInterfaceFixture(unsigned short port, int externalPort = 0)
        : window(externalPort)
        , engine(new RemoteEngineInterface(&observer))
    {
        window.show();
        auto* protocol = new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", port, 10));
        engine->initialize(protocol);
    }

    RecordingObserver observer;
    TestWindow window;
    RemoteEngineInterface* engine; // lives as long as the process, like the application's
};
