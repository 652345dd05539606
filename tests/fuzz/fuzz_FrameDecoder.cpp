// The frame decoder over a stream of bytes, read as the protocol reads a
// socket: a header, then its payload, until a header is malformed or the bytes
// run out. A sound header re-encodes to the bytes it was read from.
#include "FuzzCheck.h"

#include <zel/ZELFrame.h>

#include <algorithm>
#include <cstring>

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string stream = fuzzBytes(data, size);
    std::size_t at = 0;
    while (stream.size() - at >= ZELFrame::headerSize) {
        char bytes[ZELFrame::headerSize];
        std::memcpy(bytes, stream.data() + at, ZELFrame::headerSize);
        const ZELFrame::Header header = ZELFrame::decodeHeader(bytes);
        const bool sound = ZELFrame::isValidCode(header.code) && header.payloadSize <= ZELFrame::maxPayloadSize;
        FUZZ_CHECK(header.error.empty() == sound);
        if (!sound)
            return 0;
        at += ZELFrame::headerSize;
        const std::size_t available = std::min<std::size_t>(header.payloadSize, stream.size() - at);
        const std::string payload = stream.substr(at, available);
        const std::string frame = ZELFrame::encode(header.code, payload);
        FUZZ_CHECK(frame.compare(ZELFrame::headerSize, std::string::npos, payload) == 0);
        if (available == header.payloadSize)
            FUZZ_CHECK(frame.compare(0, ZELFrame::headerSize, bytes, ZELFrame::headerSize) == 0);
        char again[ZELFrame::headerSize];
        std::memcpy(again, frame.data(), ZELFrame::headerSize);
        const ZELFrame::Header reread = ZELFrame::decodeHeader(again);
        FUZZ_CHECK(reread.error.empty() && reread.code == header.code && reread.payloadSize == payload.size());
        at += available;
    }
    return 0;
}
