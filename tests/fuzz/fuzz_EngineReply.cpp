// The readers of the engine's status replies: status codes, the texts for
// codes out of place and for a crash, progress reports and host commands.
#include "FuzzCheck.h"

#include "engine/EngineReply.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string reply = fuzzBytes(data, size);
    // A reply shorter than four bytes is all code and no payload: "OK" gives "OK" and an empty
    // text. The size test below keeps substr(4) from throwing on such a reply.
    const std::string code = reply.substr(0, 4);
    const std::string payload = reply.size() > 4 ? reply.substr(4) : std::string();

    const EngineReply::Transmission transmission = EngineReply::classifyTransmission(code);
    const EngineReply::EngineStatus status = EngineReply::classifyEngineStatus(code);
    // The code is empty only for an empty reply, and that alone may count as the end of
    // transmission.
    FUZZ_CHECK((transmission == EngineReply::Transmission::EndOfTransmission) == code.empty());
    FUZZ_CHECK((status == EngineReply::EngineStatus::EndOfTransmission) == code.empty());
    FUZZ_CHECK(!EngineReply::transmissionErrorText(code).empty());
    FUZZ_CHECK(!EngineReply::engineStatusErrorText(code).empty());
    const std::string crash = EngineReply::crashText(code, payload, "ENXD", payload);
    FUZZ_CHECK(crash.find(payload) != std::string::npos);

    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    FUZZ_CHECK(EngineReply::isProgressReport(reply) == (reply.rfind("Progress = ", 0) == 0));
    FUZZ_CHECK(EngineReply::isHostCommand(reply) == (reply.rfind("GUI QX CMD", 0) == 0));
    const EngineReply::HostCommand command = EngineReply::parseHostCommand(reply);
    // For "GUI QX CMD,a,b,c" the commas are at 10 and 12: the code is "a" and the arguments are
    // "b,c", later commas included.
    const auto first = reply.find(',');
    const auto second = first == std::string::npos ? first : reply.find(',', first + 1);
    if (first == std::string::npos) {
        FUZZ_CHECK(command.code.empty() && command.arguments.empty());
    } else if (second == std::string::npos) {
        FUZZ_CHECK(command.code == reply.substr(first + 1) && command.arguments.empty());
    } else {
        FUZZ_CHECK(command.code == reply.substr(first + 1, second - first - 1));
        FUZZ_CHECK(command.arguments == reply.substr(second + 1));
    }
    return 0;
}
