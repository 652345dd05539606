/*
 * Keeps commands first in, first out, and apart from them keyed texts that only withPrepended()
 * hands out; push() and pop() leave those alone.
 */
#include "engine/KSLCommandQueue.h"

#include <utility>

namespace zel {

void KSLCommandQueue::prependToNext(const QString& key, const QString& text)
{
    m_textsToPrepend[key] = text;
}

QString KSLCommandQueue::withPrepended(const QString& text)
{
    QString full;
    // With "x" under key a and "y" under key b, the command "c" becomes the lines x, y and c.
    for (const auto& entry : m_textsToPrepend)
        full += entry.second + QLatin1Char('\n');
    m_textsToPrepend.clear();
    return full + text;
}

void KSLCommandQueue::push(Command command)
{
    m_commands.push_back(std::move(command));
}

std::optional<KSLCommandQueue::Command> KSLCommandQueue::pop()
{
    if (m_commands.empty())
        return std::nullopt;
    Command next = std::move(m_commands.front());
    m_commands.pop_front();
    return next;
}

} // namespace zel
