/*
 * Holds a text that arrives in pieces as a vector of lines without their newlines, and returns or
 * searches ranges of it. addText() and reset() change the lines at once and raise flags. update()
 * turns those flags into its result and m_replaced, then lowers them, so getText() can show lines
 * that update() has not reported yet.
 */
#include <zel/StreamTextProvider.h>

#include "text/OrOnFailure.h"
#include "text/TextSearch.h"

#include <zel/StringUtilities.h>

namespace {

// The match in one line: forward from the column on (-1: from 0), backward
// starting before the column (-1: anywhere in the line).
std::int64_t findInLine(const std::string& line, const std::string& pattern, std::int64_t column, bool forward)
{
    std::string::size_type found = std::string::npos;
    if (forward)
        found = line.find(pattern, std::string::size_type(column < 0 ? 0 : column));
    else if (column != 0)
        found = line.rfind(pattern, column < 0 ? std::string::npos : std::string::size_type(column - 1));
    return found == std::string::npos ? -1 : std::int64_t(found);
}

} // namespace

void StreamTextProvider::addText(const std::string& text)
{
    if (text.empty())
        return;
    std::vector<std::string> pieces = zel::StringUtilities::stringToVectorUntrimmed(text, '\n');
    // The last stored line stays open for more text: "ab\ncd" and then "ef\n" give "ab", "cdef"
    // and an empty line that the next text continues.
    if (text.back() == '\n')
        pieces.emplace_back();
    auto piece = pieces.begin();
    if (!m_lines.empty() && piece != pieces.end())
        m_lines.back() += *piece++;
    for (; piece != pieces.end(); ++piece)
        m_lines.push_back(std::move(*piece));
    m_changed = true;
}

std::string StreamTextProvider::getText(Line first, Line last) const
{
    const Line count = getLineCount();
    if (last == -1)
        last = count - 1;
    if (first < 0 || first > count - 1 || last > count - 1 || last < first)
        return std::string();
    return zel::orOnFailure(std::string(), [&] {
        std::string text;
        for (Line line = first; line <= last; ++line) {
            if (line > first)
                text += '\n';
            text += m_lines[std::size_t(line)];
        }
        return text;
    });
}

bool StreamTextProvider::update()
{
    const bool changed = m_changed;
    m_changed = false;
    // Covers resets since the previous update() alone, so the next call clears it unless reset()
    // ran again.
    m_replaced = m_resetSinceUpdate;
    m_resetSinceUpdate = false;
    return changed;
}

void StreamTextProvider::reset()
{
    m_lines.clear();
    m_changed = true;
    m_resetSinceUpdate = true;
}

TextProvider::Position StreamTextProvider::search(const std::string& text, bool caseSensitive, Line startLine,
                                                  std::int64_t startColumn, bool forward)
{
    if (text.empty() || startLine < 0 || startLine > getLineCount() - 1)
        return noMatch();
    return zel::orOnFailure(noMatch(), [&]() -> Position {
        // Folding keeps every byte in place, so an offset found in a folded copy holds for the
        // stored line.
        const std::string pattern = caseSensitive ? text : zel::textsearch::foldedCopy(text);
        std::int64_t column = startColumn;
        for (Line line = startLine; line >= 0 && line < getLineCount(); line += forward ? 1 : -1) {
            const std::string& shown = m_lines[std::size_t(line)];
            const std::int64_t found = findInLine(caseSensitive ? shown : zel::textsearch::foldedCopy(shown), pattern,
                                                  column, forward);
            if (found >= 0)
                return {line, found};
            // startColumn bounds the first line only; further lines are searched whole, without
            // wrapping at the text's end.
            column = -1;
        }
        return noMatch();
    });
}
