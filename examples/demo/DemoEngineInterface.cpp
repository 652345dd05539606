#include "DemoEngineInterface.h"

// The engine answers a command that fails at once with its errors while the
// command is still being sent, so the command is told first: its errors then
// follow it rather than the command before it.
void DemoEngineInterface::sendKSL(const QString& text)
{
    if (!text.trimmed().isEmpty())
        emit commandSent(text);
    RemoteEngineInterface::sendKSL(text);
}
