#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QtGlobal>

namespace zel {

// Replaces Qt's message handler for the lifetime of a scope and puts the
// previous one back when the scope ends.
class ZELGUIAPPLICATION_EXPORT ScopedQtMsgHandler
{
public:
    enum Type {
        Silent = 0,  // discards every message
        Console = 1, // warnings to standard output, critical as failed expectations
        QtDefault = 2 // Qt's own handling (any other value acts the same)
    };

    explicit ScopedQtMsgHandler(QtMessageHandler handler);
    explicit ScopedQtMsgHandler(Type type);
    ~ScopedQtMsgHandler();

    ScopedQtMsgHandler(const ScopedQtMsgHandler&) = default;
    ScopedQtMsgHandler& operator=(const ScopedQtMsgHandler&) = default;

private:
    QtMessageHandler m_previous;
};

} // namespace zel
