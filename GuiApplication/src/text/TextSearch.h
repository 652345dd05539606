#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Byte-wise search helpers shared by the text providers. Case folding is that
// of the C locale: only the ASCII letters fold, each byte taken as unsigned.
namespace zel::textsearch {

char foldByte(char c);
void foldCase(char* data, std::size_t size);
std::string foldedCopy(const std::string& text);

// The offset of the first occurrence of pattern in data, or -1.
std::int64_t findFirst(const char* data, std::size_t size, const std::string& pattern);
// The offset of the last occurrence that starts at or before lastStart, or -1.
std::int64_t findLast(const char* data, std::size_t size, const std::string& pattern, std::int64_t lastStart);

} // namespace zel::textsearch
