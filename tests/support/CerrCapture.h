/*
 * Swaps the stream buffer of std::cerr and later restores the old one, so nested captures must end
 * in reverse order.
 */
#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Captures what is written to std::cerr while it lives.
class CerrCapture
{
public:
    CerrCapture() : m_previous(std::cerr.rdbuf(m_buffer.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(m_previous); }
    CerrCapture(const CerrCapture&) = delete;
    CerrCapture& operator=(const CerrCapture&) = delete;

    std::string text() const { return m_buffer.str(); }

private:
    // Must stay declared before m_previous, whose initializer already uses this buffer.
    std::ostringstream m_buffer;
    std::streambuf* m_previous;
};
