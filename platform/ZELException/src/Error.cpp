/*
 * Composes the what() text of an error once, at construction, and keeps its parts for separate
 * reading. The other constructors delegate to the one taking three texts, so they share one
 * format.
 */
#include <zel/Error.h>
#include <zel/ExpectException.h>

#include <ostream>

namespace zel {

namespace {
std::string describe(const std::string& className, const std::string& functionName, const std::string& text)
{
    // One empty name is not enough to drop the prefix: function "load" with text "bad" and no
    // class gives "::load: bad".
    if (className.empty() && functionName.empty())
        return text;
    return className + "::" + functionName + ": " + text;
}
} // namespace

Error::Error(const std::string& className, const std::string& functionName, const std::string& text)
    : std::runtime_error(describe(className, functionName, text))
    , m_className(className)
    , m_functionName(functionName)
    , m_text(text)
{
}

Error::Error(const std::string& className, const std::string& functionName, const std::string& text, int kind)
    : Error(className, functionName, text)
{
    // Set in the body, as a delegating constructor can have no member initialisers.
    m_kind = kind;
}

Error::Error(const std::string& text)
    : Error(std::string(), std::string(), text)
{
}

std::ostream& operator<<(std::ostream& stream, const Error& error)
{
    return stream << error.what();
}

namespace ExpectImpl {

ExpectException::ExpectException(const std::string& text, const std::string& file, int line)
    : Error(text)
    , m_file(file)
    , m_line(line)
{
}

} // namespace ExpectImpl
} // namespace zel
