#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>
#include <utility>

namespace zel {
class ZELProtocol_Tracer;
}
class MessageValidatorIF;
class REICallbackInterface;

// The transport of the engine link: coded requests and their two-status replies.
class ZELGUIAPPLICATION_EXPORT EngineProtocolInterface
{
public:
    using Message = std::pair<std::string, std::string>; // (code, payload)

    virtual ~EngineProtocolInterface();

    virtual std::string sendAndBlock(const std::string& code, const std::string& payload) = 0;
    virtual void sendAndContinue(const std::string& code, const std::string& payload) = 0;
    virtual void sendInterrupt(const std::string& code, const std::string& payload) = 0; // only while busy
    virtual void sendQuit(const std::string& code, const std::string& payload) = 0;     // no reply read
    virtual void registerZELProtocolTracer(zel::ZELProtocol_Tracer* tracer) = 0;
    virtual void registerHolvaneIF(MessageValidatorIF* hostLink) = 0;
    virtual bool isIdle() = 0;
    virtual bool isProcessing() = 0;
    virtual void processActivity(); // one poll tick when a poll is due
    virtual void setCallback(REICallbackInterface* callback) = 0;
    virtual bool checkSocket(Message& message) = 0; // reads one message when one is waiting
    virtual bool lockRequestIsPending() = 0;        // reads and clears the flag
    virtual void enterQXIdleMode() = 0;
    virtual bool isInProcessingState() = 0;
    virtual void enterProcessingMode() = 0;
    virtual void enterIdleMode() = 0;
};
