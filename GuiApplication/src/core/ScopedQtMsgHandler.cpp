/*
 * Installs a Qt message handler and puts the previous one back on destruction. The handler applies
 * to the whole process, so nested objects must be destroyed in reverse order of creation.
 */
#include <zel/ScopedQtMsgHandler.h>

#include "core/QtMessageFilter.h"

namespace zel {

namespace {
QtMessageHandler handlerFor(ScopedQtMsgHandler::Type type)
{
    switch (type) {
    case ScopedQtMsgHandler::Silent: return QtMessageFilter::silentHandler;
    case ScopedQtMsgHandler::Console: return QtMessageFilter::consoleHandler;
    // Null makes qInstallMessageHandler() restore Qt's default handler.
    default: return nullptr;
    }
}
} // namespace

ScopedQtMsgHandler::ScopedQtMsgHandler(QtMessageHandler handler)
    : m_previous(qInstallMessageHandler(handler))
{
}

ScopedQtMsgHandler::ScopedQtMsgHandler(Type type)
    : ScopedQtMsgHandler(handlerFor(type))
{
}

ScopedQtMsgHandler::~ScopedQtMsgHandler()
{
    qInstallMessageHandler(m_previous);
}

} // namespace zel
