#pragma once

#include <QString>
#include <QStringList>

#include <utility>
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

// The object type of the last element of a full path: "/A:x/PART:b" gives "PART".
QString getTypeFromPath(const QString& path);

// Splits a full parameter path at its last "/" into the object path and the
// final name: "/UNIT SYSTEM/Units" gives ("/UNIT SYSTEM", "Units"), "/Units"
// gives ("", "Units"); a text without "/" is a name alone.
std::pair<QString, QString> splitRelativePathName(const QString& path);

// True for "true", "t", "yes", "y", "on" and "1", in any case.
bool isTrue(const QString& text);

} // namespace QStringUtils
