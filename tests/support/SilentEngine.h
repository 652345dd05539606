#pragma once

#include <zel/EngineInterface.h>

// An engine interface with the base class's answers that drops what it is
// sent: for widget tests that need an engine registered (editors connect to
// its notify()) but never reach a real one. Registered for the whole process.
class SilentEngine : public EngineInterface
{
public:
    static void ensureRegistered()
    {
        static SilentEngine* engine = new SilentEngine;
        Q_UNUSED(engine);
    }
    void sendKSL(const QString&) override {}
};
