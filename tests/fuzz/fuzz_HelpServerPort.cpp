// The help server's port line: read as strtol reads an integer of any base,
// and a port only when that number lies in 1..65535.
#include "FuzzCheck.h"

#include "help/HelpServerPort.h"

#include <cerrno>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzBytes(data, size);
    const std::optional<std::uint16_t> port = zel::detail::parseHelpServerPort(text);

    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 0);
    const bool expected = end != text.c_str() && errno == 0 && number >= 1 && number <= 65535;
    FUZZ_CHECK(port.has_value() == expected);
    if (port)
        FUZZ_CHECK(*port == number);
    return 0;
}
