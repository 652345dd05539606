#pragma once

#include <QString>
#include <QStringList>

namespace QStringUtils {

// Joins the texts with the separator; the NUL character means no separator.
QString qStringListToQString(const QStringList& list, QChar separator);

} // namespace QStringUtils
