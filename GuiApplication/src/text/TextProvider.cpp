/*
 * Gives text providers their defaults: line lengths and bounded text are derived from getText(),
 * and the status queries report no replacement, no failure and nothing pending.
 */
#include <zel/TextProvider.h>

#include "text/OrOnFailure.h"

#include <algorithm>

TextProvider::~TextProvider() = default;

std::int64_t TextProvider::getLineLength(Line line) const
{
    if (line < 0 || line >= getLineCount())
        return 0;
    return std::int64_t(getText(line, line).size());
}

// Reads the whole range, then cuts each line to maxLineBytes bytes but keeps the newlines, so the
// lines still count the same: a bound of 3 turns "abcdef\ngh" into "abc\ngh". A negative bound
// counts as 0.
std::string TextProvider::getTextBounded(Line first, Line last, std::int64_t maxLineBytes) const
{
    return zel::orOnFailure(std::string(), [&] {
        const std::string text = getText(first, last);
        const std::size_t bound = std::size_t(std::max<std::int64_t>(maxLineBytes, 0));
        std::string bounded;
        for (std::size_t begin = 0; begin < text.size();) {
            const std::size_t newline = text.find('\n', begin);
            const std::size_t end = newline == std::string::npos ? text.size() : newline;
            bounded.append(text, begin, std::min(end - begin, bound));
            if (newline == std::string::npos)
                break;
            bounded += '\n';
            begin = newline + 1;
        }
        return bounded;
    });
}

bool TextProvider::wasReplaced() const
{
    return false;
}

std::string TextProvider::readFailure() const
{
    return std::string();
}

bool TextProvider::hasPendingText() const
{
    return false;
}
