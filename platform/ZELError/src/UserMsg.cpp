/*
 * Fills each argument into both texts of a message, each with its own counter, so that their
 * numbering stays in step.
 */
#include <zel/UserMsg.h>

#include <zel/MessageArguments.h>
#include <zel/TranslationManager.h>

#include <ostream>

namespace zel {

UserMsg::UserMsg(const std::string& text)
    : m_translated(TranslationManager::translate(text))
    , m_source(text)
{
}

UserMsg& UserMsg::arg(const std::string& value)
{
    MessageArguments::apply(m_translated, m_translatedCounter, value);
    MessageArguments::apply(m_source, m_sourceCounter, value, false); // reported once, above
    return *this;
}

UserMsg& UserMsg::arg(const char* value)
{
    // A null pointer counts as an empty value: it still uses up its number, and later arguments
    // keep theirs.
    return arg(std::string(value ? value : ""));
}

UserMsg& UserMsg::arg(int value)
{
    return arg(MessageArguments::toText(value));
}

std::ostream& operator<<(std::ostream& stream, const UserMsg& message)
{
    return stream << message.str();
}

} // namespace zel
