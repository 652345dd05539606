/*
 * Writes each protocol frame to standard error as one line with its direction, code and payload;
 * both callbacks go through print().
 */
#include "FrameTracer.h"

#include <iostream>

namespace zel::engine {

namespace {

void print(const char* direction, const std::string& code, const std::string& payload)
{
    std::string escaped;
    escaped.reserve(payload.size());
    // The backslash is doubled so that an escaped line feed differs from a backslash and an "n" in
    // the payload.
    for (const char c : payload) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\\')
            escaped += "\\\\";
        else
            escaped += c;
    }
    std::cerr << "engine " << direction << ' ' << code << " \"" << escaped << '"' << std::endl;
}

} // namespace

void FrameTracer::onSend(const std::string& code, const std::string& payload)
{
    print("->", code, payload);
}

void FrameTracer::onReceive(const std::string& code, const std::string& payload)
{
    print("<-", code, payload);
}

} // namespace zel::engine
