#include "DemoEngineInterface.h"

void DemoEngineInterface::sendKSL(const QString& text)
{
    RemoteEngineInterface::sendKSL(text);
    if (!text.trimmed().isEmpty())
        emit commandSent(text);
}
