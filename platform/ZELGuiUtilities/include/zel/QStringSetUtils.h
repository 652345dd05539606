#pragma once

#include <QChar>
#include <QString>

#include <set>

namespace QStringSetUtils {

// Splits at every separator into a set; blanks around each part are removed
// and empty parts dropped.
std::set<QString> qStringToQStringSet(const QString& text, QChar separator = QLatin1Char(','));

} // namespace QStringSetUtils
