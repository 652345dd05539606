#pragma once

#include <zel/Error.h>

namespace zel::ExpectImpl {

// Raised when the user chooses to abort after a failed expectation.
class ExpectException : public Error
{
public:
    ExpectException(const std::string& text, const std::string& file, int line);

    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

} // namespace zel::ExpectImpl
