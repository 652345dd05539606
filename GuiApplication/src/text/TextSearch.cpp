/*
 * Folds ASCII letters to lower case and finds byte patterns from either end of a buffer. The
 * finders compare bytes exactly, so a search that ignores case needs both data and pattern folded
 * first.
 */
#include "text/TextSearch.h"

#include <algorithm>
#include <cstring>

namespace zel::textsearch {

// Branch-free, so that the compiler can fold many bytes at once.
char foldByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // The subtraction wraps below 'A', so one comparison tests both ends of the range: 'C' gives 2
    // and gets 0x20 set, '@' gives 255 and stays.
    return static_cast<char>(byte | (static_cast<unsigned char>(byte - 'A') < 26 ? 0x20 : 0));
}

void foldCase(char* data, std::size_t size)
{
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(bytes[i] | ((static_cast<unsigned char>(bytes[i] - 'A') < 26) << 5));
}

std::string foldedCopy(const std::string& text)
{
    std::string folded = text;
    foldCase(folded.data(), folded.size());
    return folded;
}

std::int64_t findFirst(const char* data, std::size_t size, const std::string& pattern)
{
    if (pattern.empty() || pattern.size() > size)
        return -1;
    const void* found = ::memmem(data, size, pattern.data(), pattern.size());
    return found ? static_cast<const char*>(found) - data : -1;
}

std::int64_t findLast(const char* data, std::size_t size, const std::string& pattern, std::int64_t lastStart)
{
    if (pattern.empty() || pattern.size() > size || lastStart < 0)
        return -1;
    // Size 10, a pattern of 3 and lastStart 20 give 8, so starts 0 to 7 are tried and memcmp stays
    // inside data.
    std::size_t limit = std::min<std::size_t>(std::size_t(lastStart), size - pattern.size()) + 1; // candidates below
    const char first = pattern.front();
    while (limit > 0) {
        const void* hit = ::memrchr(data, first, limit);
        if (!hit)
            return -1;
        const std::size_t at = std::size_t(static_cast<const char*>(hit) - data);
        if (std::memcmp(data + at, pattern.data(), pattern.size()) == 0)
            return std::int64_t(at);
        limit = at;
    }
    return -1;
}

} // namespace zel::textsearch
