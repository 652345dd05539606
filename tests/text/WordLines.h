#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdio>

// Lines "<word> N", each padded with dots to the width given (0: none).
// Written into one buffer of the final size: the large texts of the viewer's
// tests have 100,000 lines and more, and a few allocations a line made their
// data tables a good part of the tests' time under the address sanitizer.
inline QByteArray wordLines(const QByteArray& word, int count, int width = 0)
{
    QByteArray text;
    text.reserve(count * (std::max(width, word.size() + 12) + 1));
    char number[16];
    for (int i = 0; i < count; ++i) {
        const int digits = std::snprintf(number, sizeof number, "%d", i);
        text += word;
        text += ' ';
        text.append(number, digits);
        const int size = word.size() + 1 + digits;
        if (width > size)
            text.append(width - size, '.');
        text += '\n';
    }
    return text;
}
