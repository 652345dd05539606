#pragma once

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/ParamPanel.h>
#include <zel/StringParamWgt.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The stand-in engine with a small flow model and its type catalogue, and the
// engine API connected to it for the whole test program (one per process).
class EditorEngine
{
public:
    static QByteArray model()
    {
        return "[TYPE DOMAIN]\n"
               "Temperature=SX;300\n"
               "Material=SX;Water\n"
               "[TYPE BOUNDARY]\n"
               "Location=SX;inlet\n"
               "[KSL]\n"
               "FLOW:F\n"
               "  DOMAIN:D\n"
               "    Temperature = 320\n"
               "    Material = Air\n"
               "    BOUNDARY:in\n"
               "      Location = left\n"
               "    END\n"
               "  END\n"
               "  DOMAIN:D2\n"
               "    Temperature = 280\n"
               "    Material = Steel\n"
               "  END\n"
               "END\n";
    }

    bool start()
    {
        m_traced = std::make_unique<TracedEngine>(model(), QByteArray());
        if (!m_traced->started)
            return false;
        m_fixture = std::make_unique<EngineInterfaceFixture>(m_traced->process.port());
        return true;
    }

    RemoteEngineInterface* api() const { return m_fixture->engine; }
    TracedEngine& traced() const { return *m_traced; }
    RecordingWindowServices& window() const { return m_fixture->window; }

    // Runs action (which sends one command) and waits until the cache has followed it.
    bool sendAndWait(const std::function<void()>& action)
    {
        QSignalSpy updated(api(), &RemoteEngineInterface::updateObjectLists);
        action();
        return updated.wait(5000);
    }
    bool sendKSL(const QString& text)
    {
        return sendAndWait([&] { api()->sendKSL(text); });
    }
    QString value(const QString& path, const QString& name) const
    {
        return api()->getObjectParamValueByPath(path, name);
    }
    // How many requests the engine has received, all the library sent so far
    // among them (and the sentinel that shows it).
    int requestCount() { return requestsBeforeSentinel(*m_traced, api(), 0).size() + 1; }
    // The command texts the engine received after the first `from` requests
    // and before a sentinel sent now: all the library has sent by now.
    QStringList commandsSince(int from)
    {
        return commandsBeforeSentinel(*m_traced, api(), from);
    }

private:
    std::unique_ptr<TracedEngine> m_traced;
    std::unique_ptr<EngineInterfaceFixture> m_fixture;
};

// A page of text rows, one per parameter name, for the object at rowPath
// (relative to the editor: "" the object itself, "/BOUNDARY:in" a child).
inline ParamPanel* textPanel(const QString& helpId, const QString& rowPath, const QStringList& parameters)
{
    auto* panel = new ParamPanel(nullptr, "panel", QString(), false);
    panel->setHelpId(helpId);
    for (const QString& name : parameters)
        panel->addParamWgt(new StringParamWgt(panel, name.toLatin1().constData(), rowPath), true);
    return panel;
}

inline StringParamWgt* row(QWidget& editor, const QString& name)
{
    return editor.findChild<StringParamWgt*>(name);
}

inline QString shown(QWidget& editor, const QString& name)
{
    StringParamWgt* found = row(editor, name);
    return found ? found->getValue() : QStringLiteral("<no row>");
}
