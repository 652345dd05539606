#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>

// How the engine's two status replies read: the meaning of each status code,
// the texts for codes out of place, and the host commands and progress
// reports carried inside a reply. No I/O here.
namespace zel::EngineReply {

enum class Transmission { Received, Exiting, LockRequest, Crash, EndOfTransmission, Unrecognised };
enum class EngineStatus { Ready, Busy, Failed, LockReleased, LockRequest, Crash, EndOfTransmission, Unrecognised };

ZELGUIAPPLICATION_TEST_EXPORT Transmission classifyTransmission(const std::string& code);
ZELGUIAPPLICATION_TEST_EXPORT EngineStatus classifyEngineStatus(const std::string& code);

// The engine ended the connection while no reply was awaited.
ZELGUIAPPLICATION_TEST_EXPORT std::string endOfTransmissionText();
ZELGUIAPPLICATION_TEST_EXPORT std::string transmissionErrorText(const std::string& code); // empty or unknown code
ZELGUIAPPLICATION_TEST_EXPORT std::string engineStatusErrorText(const std::string& code);

// followUp is the message read after "ENXX" (empty code when none came).
ZELGUIAPPLICATION_TEST_EXPORT std::string crashText(const std::string& code, const std::string& payload,
                                               const std::string& followUpCode,
                                               const std::string& followUpPayload);

ZELGUIAPPLICATION_TEST_EXPORT bool isProgressReport(const std::string& payload);

struct HostCommand
{
    std::string code;
    std::string arguments; // the fields after the code, joined by ","
};
ZELGUIAPPLICATION_TEST_EXPORT bool isHostCommand(const std::string& reply);
// "GUI QX CMD,CODE,a,,b" -> ("CODE", "a,,b"); empty fields are kept.
ZELGUIAPPLICATION_TEST_EXPORT HostCommand parseHostCommand(const std::string& reply);

} // namespace zel::EngineReply
