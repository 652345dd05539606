/*
 * Swaps the stream buffer of std::cerr for a string buffer and puts the previous one back on
 * destruction, so nested captures must end innermost first.
 */
#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Captures what is written to std::cerr while it lives.
class CapturedCerr
{
public:
    CapturedCerr() : m_previous(std::cerr.rdbuf(m_buffer.rdbuf())) {}
    ~CapturedCerr() { std::cerr.rdbuf(m_previous); }
    CapturedCerr(const CapturedCerr&) = delete;
    CapturedCerr& operator=(const CapturedCerr&) = delete;

    std::string text() const { return m_buffer.str(); }

private:
    // Must stay declared before m_previous, whose initializer already uses it.
    std::ostringstream m_buffer;
    std::streambuf* m_previous;
};
