#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

#include <deque>
#include <map>
#include <optional>
#include <string>

namespace zel {

// Commands waiting while the engine works, in the order they were given, and
// the texts to put before the next command that is sent.
class ZELGUIAPPLICATION_TEST_EXPORT KSLCommandQueue
{
public:
    struct Command
    {
        std::string text; // UTF-8
        bool update;      // the cache is refreshed and the update signalled after it
    };

    // Goes before the next command, once; a later text under the same key replaces it.
    void prependToNext(const QString& key, const QString& text);
    // The waiting prepended texts in key order, one line each, then `text`; they are used up.
    QString withPrepended(const QString& text);

    void push(Command command);
    std::optional<Command> pop(); // the oldest; none when empty
    bool empty() const { return m_commands.empty(); }

private:
    std::deque<Command> m_commands;
    std::map<QString, QString> m_textsToPrepend;
};

} // namespace zel
