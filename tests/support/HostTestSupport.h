#pragma once

#include "EngineProcess.h"
#include "TestApplication.h"
#include "TestWaits.h"

#include <zel/AppWindowBase.h>
#include <zel/ExternalZELProtocol.h>
#include <zel/PreferencesIF.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <string>

// A main window in host mode (external port > 0) whose host operations the tests may call.
class HostWindow : public AppWindowBase
{
public:
    explicit HostWindow(bool viewer = false, int externalPort = 4321)
        : AppWindowBase(false, externalPort)
        , m_viewer(viewer)
    {
    }
    void quitApplication() override {}
    bool hasViewer() override { return m_viewer; }

    using AppWindowBase::addQxProjectActions;
    using AppWindowBase::getHolvaneInterface;
    using AppWindowBase::initMsgDialog;
    using AppWindowBase::notifyExternalDone;
    using AppWindowBase::notifyExternalInitialized;
    using AppWindowBase::registerHolvaneInterface;
    using AppWindowBase::savePending;
    using AppWindowBase::sendCellRefresh;
    using AppWindowBase::sendProjectSave;
    using AppWindowBase::sendQxAppClose;
    using AppWindowBase::sendSaveData;
    using AppWindowBase::sendQxProjectMenuActivated;

private:
    bool m_viewer;
};

// Records the window's notifications: "CODE", "CODE|payload" or "CODE|key=value".
class RecordingHost : public zel::ExternalZELProtocol
{
public:
    explicit RecordingHost(QStringList* calls) : m_calls(calls) {}
    void notifyExternal(const std::string& code) override { *m_calls << QString::fromStdString(code); }
    void notifyExternal(const std::string& code, const std::string& payload) override
    {
        *m_calls << QString::fromStdString(code + "|" + payload);
    }
    void notifyExternal(const std::string& code, const std::map<std::string, std::string>& values) override
    {
        for (const auto& [key, value] : values)
            *m_calls << QString::fromStdString(code + "|" + key + "=" + value);
    }

private:
    QStringList* m_calls; // outlives the host interface, which the window deletes
};

// The process's configuration store and preference facade, made on first use.
inline TestStore* hostTestStore()
{
    static TestStore* store = nullptr;
    if (!store) {
        store = new TestStore;
        PreferencesIF::instance(PreferencesIF::PreProcessing);
    }
    return store;
}

// The stand-in engine playing a scenario, recording what the library sent it,
// and the process's engine API connected to it.
class HostEngineSession
{
public:
    // The model file's text, when given, is loaded by the engine at start.
    explicit HostEngineSession(const QByteArray& scenario, const QByteArray& model = QByteArray())
    {
        QStringList arguments{QStringLiteral("--scenario"), write(QStringLiteral("scenario"), scenario),
                              QStringLiteral("--record"), m_dir.filePath(QStringLiteral("record"))};
        if (!model.isEmpty())
            arguments << QStringLiteral("--model") << write(QStringLiteral("model"), model);
        started = engine.start(arguments);
        remote = new RemoteEngineInterface(hostTestStore());
        if (started)
            remote->initialize(
                new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", engine.port(), 10)));
    }

    // The engine API goes first, so that the next session of the process can register its own.
    ~HostEngineSession() { delete remote; }
    HostEngineSession(const HostEngineSession&) = delete;
    HostEngineSession& operator=(const HostEngineSession&) = delete;

    // The engine's record: "ACTION >verb args", "HOST CODE payload", ...
    QStringList record() const
    {
        QFile file(m_dir.filePath(QStringLiteral("record")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // What the engine recorded after the first `from` lines, once everything
    // the library sent before this call has arrived (a marker command follows it).
    QStringList recordAfter(int from)
    {
        const QString marker = QStringLiteral(">mark %1").arg(++m_marks);
        remote->sendKSL(marker + QLatin1Char('\n'));
        if (!zel::test::waitFor([&] { return record().contains(QStringLiteral("ACTION ") + marker); }, 10000))
            return {QStringLiteral("marker never arrived")};
        QStringList lines = record().mid(from);
        lines.removeAll(QStringLiteral("ACTION ") + marker);
        return lines;
    }

    EngineProcess engine;
    bool started = false;
    RemoteEngineInterface* remote = nullptr;

private:
    QString write(const QString& name, const QByteArray& text)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return file.fileName();
    }

    QTemporaryDir m_dir;
    int m_marks = 0;
};
