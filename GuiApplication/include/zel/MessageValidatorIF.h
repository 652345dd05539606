#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>
#include <utility>

class EngineProtocolInterface;

// The receiving face of the host link: host commands that arrive inside the
// engine's replies are checked and handed over here.
class ZELGUIAPPLICATION_EXPORT MessageValidatorIF
{
public:
    virtual bool validMessage(const std::string& code) = 0;
    // (code, arguments) -> (answer, handled)
    virtual std::pair<std::string, bool> handleMessage(std::pair<std::string, std::string> message) = 0;
    virtual void registerProtocol(EngineProtocolInterface* protocol) = 0;

protected:
    ~MessageValidatorIF() = default;
};
