#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>

namespace zel {

// Base of the family's errors: the class and function that raised it, and a text.
class Error : public std::runtime_error
{
public:
    Error(const std::string& className, const std::string& functionName, const std::string& text);
    // kind: the severity class the raiser gives the error (0 when it gives none).
    Error(const std::string& className, const std::string& functionName, const std::string& text, int kind);
    explicit Error(const std::string& text);

    const std::string& className() const { return m_className; }
    const std::string& functionName() const { return m_functionName; }
    const std::string& text() const { return m_text; }
    int kind() const { return m_kind; }

private:
    std::string m_className;
    std::string m_functionName;
    std::string m_text;
    int m_kind = 0;
};

// Writes what() of the error.
std::ostream& operator<<(std::ostream& stream, const Error& error);

namespace internal {
class error : public Error { using Error::Error; };
class badParam : public Error { using Error::Error; };
} // namespace internal

namespace data {
class notFound : public Error { using Error::Error; };
} // namespace data

} // namespace zel
