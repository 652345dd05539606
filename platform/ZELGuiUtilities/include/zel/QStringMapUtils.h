#pragma once

#include <zel/ParamMap.h>

#include <QString>

namespace QStringMapUtils {

// One "name = value" per line: each line is split at its first "=" and both
// sides are trimmed; lines without "=" are skipped; a repeated name keeps its
// last value.
ParamMap createNameValueMap(const QString& lines);

} // namespace QStringMapUtils
