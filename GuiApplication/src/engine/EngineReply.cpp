/*
 * Interprets the codes and texts the engine sends: it sorts codes into enumerations, builds the
 * messages for broken transmissions and crashes, and splits host commands into code and arguments.
 * The functions keep no state and do no reading themselves; the caller passes in what it received.
 * An empty code stands for the end of the transmission throughout.
 */
#include "EngineReply.h"

#include <vector>

namespace zel::EngineReply {

Transmission classifyTransmission(const std::string& code)
{
    if (code == "TROK")
        return Transmission::Received;
    if (code == "RDYX")
        return Transmission::Exiting;
    if (code == "RQLK")
        return Transmission::LockRequest;
    // Codes are compared whole and by case. The two crash codes and RQLK are also recognised by
    // classifyEngineStatus, so they are noticed at either point.
    if (code == "ENXX" || code == "ENXD")
        return Transmission::Crash;
    if (code.empty())
        return Transmission::EndOfTransmission;
    return Transmission::Unrecognised;
}

EngineStatus classifyEngineStatus(const std::string& code)
{
    if (code == "ENOK")
        return EngineStatus::Ready;
    if (code == "ENBY" || code == "ECMD")
        return EngineStatus::Busy;
    if (code == "ENER")
        return EngineStatus::Failed;
    if (code == "RLLK")
        return EngineStatus::LockReleased;
    if (code == "RQLK")
        return EngineStatus::LockRequest;
    if (code == "ENXX" || code == "ENXD")
        return EngineStatus::Crash;
    if (code.empty())
        return EngineStatus::EndOfTransmission;
    return EngineStatus::Unrecognised;
}

std::string endOfTransmissionText()
{
    return "Communications error: unexpected end of transmission from engine.";
}

std::string transmissionErrorText(const std::string& code)
{
    if (code.empty())
        return "Communications error: unexpected end of transmission from engine, expected status code.";
    return "Communications error: unrecognised transmission code \"" + code + "\" from engine.";
}

std::string engineStatusErrorText(const std::string& code)
{
    if (code.empty())
        return "Communications error: unexpected end of transmission from engine, expected engine status code.";
    return "Communications error: unrecognised engine status code \"" + code + "\" from engine.";
}

std::string crashText(const std::string& code, const std::string& payload, const std::string& followUpCode,
                      const std::string& followUpPayload)
{
    // The follow-up counts only after ENXX, and only if it is ENXD: its payload then names where
    // the state was written. An ENXD that comes first carries that place in its own payload.
    if (code == "ENXX") {
        std::string text = "Unexpected engine termination:\n" + payload;
        if (followUpCode == "ENXD")
            text += "\nEngine state was written to " + followUpPayload;
        return text;
    }
    if (code == "ENXD")
        return "Unreported engine termination.  Engine state was written to " + payload;
    return "Unexpected engine termination with unknown code " + code + ":\n" + payload;
}

bool isProgressReport(const std::string& payload)
{
    // 11 is the length of the prefix; a shorter payload compares unequal and gives false.
    return payload.compare(0, 11, "Progress = ") == 0;
}

bool isHostCommand(const std::string& reply)
{
    // Tests only the first 10 characters, so a reply without any comma can pass too;
    // parseHostCommand then returns an empty command.
    return reply.compare(0, 10, "GUI QX CMD") == 0;
}

HostCommand parseHostCommand(const std::string& reply)
{
    // "," is one byte in UTF-8 and never part of a longer sequence, so the
    // bytes split exactly as the decoded text would.
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto comma = reply.find(',', start);
        // The last field has no comma after it and runs to the end. Empty fields are kept, so n
        // commas always give n + 1 fields.
        fields.push_back(reply.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    HostCommand command;
    // Field 0 is the marker and is dropped.
    if (fields.size() >= 2)
        command.code = fields[1];
    for (std::size_t i = 2; i < fields.size(); ++i) {
        // Commas inside the arguments are put back: "GUI QX CMD,LOAD,a,b" gives code "LOAD" and
        // arguments "a,b". Testing the index rather than the text keeps the comma after an empty
        // first argument.
        if (i > 2)
            command.arguments += ',';
        command.arguments += fields[i];
    }
    return command;
}

} // namespace zel::EngineReply
