#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace QStringUtils {

// Joins the texts with the separator; the NUL character means no separator.
QString qStringListToQString(const QStringList& list, QChar separator);

// Splits at every separator, keeping empty parts; blanks around each part are
// removed. An empty text gives one empty part.
std::vector<QString> qStringToQStringVector(const QString& text, QChar separator);

// Splits an object element "TYPE:name" at its first ":". A name equal to the
// type (a singleton written "X:X") and an element without ":" give an empty name.
void splitObjectTypeAndName(const QString& element, QString& type, QString& name);

// True for "true", "t", "yes", "y", "on" and "1", in any case.
bool isTrue(const QString& text);

} // namespace QStringUtils
