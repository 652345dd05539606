/*
 * Supplies default answers that derived providers can build on.
 */
#include <zel/TextProvider.h>

TextProvider::~TextProvider() = default;

std::int64_t TextProvider::getLineLength(Line line) const
{
    // Lines outside 0 to getLineCount() - 1 have length 0.
    if (line < 0 || line >= getLineCount())
        return 0;
    return std::int64_t(getText(line, line).size());
}

bool TextProvider::hasPendingText() const
{
    return false;
}
