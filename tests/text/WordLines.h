#pragma once

#include <QByteArray>

#include <algorithm>

// Lines "<word> N", each padded with dots to the width given (0: none).
inline QByteArray wordLines(const QByteArray& word, int count, int width = 0)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        QByteArray line = word + ' ' + QByteArray::number(i);
        text += line + QByteArray(std::max(0, width - line.size()), '.') + '\n';
    }
    return text;
}
