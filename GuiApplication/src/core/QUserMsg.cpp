/*
 * Translates a message on construction and then fills in values through chained arg() calls. The
 * overloads for const char* and int turn their value into a string and end in the std::string one,
 * which does the work.
 */
#include <zel/QUserMsg.h>

#include <zel/MessageArguments.h>
#include <zel/TranslationManager.h>

#include <ostream>

namespace zel {

QUserMsg::QUserMsg(const std::string& text)
    : m_text(TranslationManager::translate(text))
{
}

QUserMsg& QUserMsg::arg(const char* value)
{
    // A null pointer counts as an empty text, since constructing a std::string from null is
    // undefined.
    return arg(std::string(value ? value : ""));
}

QUserMsg& QUserMsg::arg(int value)
{
    return arg(MessageArguments::toText(value));
}

QUserMsg& QUserMsg::arg(std::string value)
{
    MessageArguments::apply(m_text, m_argumentCount, value);
    return *this;
}

QString QUserMsg::str() const
{
    return QString::fromUtf8(m_text.data(), static_cast<int>(m_text.size()));
}

std::ostream& operator<<(std::ostream& stream, const QUserMsg& message)
{
    // Characters outside Latin-1 do not survive this output; str() gives the full text.
    return stream << message.str().toLatin1().constData();
}

} // namespace zel
