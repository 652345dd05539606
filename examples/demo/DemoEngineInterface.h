#pragma once

#include <zel/RemoteEngineInterface.h>

// The demo's engine API: the socket implementation, telling the text of each
// command handed to it, whoever sends it (the demo's own windows or the
// library's editors and actions). The library's kslSent() says only that a
// command went; the demo's log names it.
class DemoEngineInterface : public RemoteEngineInterface
{
    Q_OBJECT

public:
    using RemoteEngineInterface::RemoteEngineInterface;

    void sendKSL(const QString& text) override;

signals:
    // Before the command is sent or queued, and so before its errors; blank commands go nowhere.
    void commandSent(const QString& text);
};
