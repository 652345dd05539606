#pragma once

#include <zel/KSLParamSet.h>
#include <zel/KSLValue.h>
#include <zel/ParamMap.h>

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

// Joins the parts with the separator alone (no blank), so that
// qStringToQStringVector gives the parts back.
QString qStringVectorToQString(const std::vector<QString>& parts, QChar separator);

// Splits an object element "TYPE:name" at its first ":". A name equal to the
// type (a singleton written "X:X") and an element without ":" give an empty name.
void splitObjectTypeAndName(const QString& element, QString& type, QString& name);

// Splits at every separator into a list, blanks around each part removed;
// empty parts are kept, but an empty text gives an empty list.
QStringList qStringToQStringList(const QString& text, QChar separator = QLatin1Char(','));

// The items of a value: the pieces between the separators exactly as they
// are, blanks and empty pieces included. The empty text gives no item.
QStringList splitValue(const QString& text, QChar separator);

// "VECTOR VARIABLE" -> "Vector Variable": each blank-separated word with its
// first letter in upper case and the rest in lower case.
QString toTitleCase(const QString& text);

// The type and the name of a path's last element "TYPE:name" ("/A:a/B:b" gives
// "B" and "b"); a singleton element ("X" or "X:X") has an empty name.
QString getTypeFromPath(const QString& path);
QString getNameFromPath(const QString& path);

// The path of a top-level object: "/", the type in upper case as engine paths
// write it, ":" and the name ("Scalar Variable" and "Pressure" give
// "/SCALAR VARIABLE:Pressure"); a singleton's empty name gives "/TYPE".
QString typeNameToPath(const QString& type, const QString& name);

// Splits a full parameter path at its last "/" into the object path and the
// final name: "/UNIT SYSTEM/Units" gives ("/UNIT SYSTEM", "Units"), "/Units"
// gives ("", "Units"); a text without "/" is a name alone.
std::pair<QString, QString> splitRelativePathName(const QString& path);

// Splits a state line "name = value" at its first "=" into the name and the
// value, blanks around both removed; a line without "=" is a name alone.
std::pair<QString, QString> splitNameValue(const QString& line);

// The object text that creates or changes the object at the path: one block
// per path element ("TYPE:name", a singleton as "TYPE:"), two blanks of
// indentation per level, "name = value" lines in the innermost block, "END"s.
// It takes only made values (see zel::KSLValue, zel::KSLParamSet): its caller
// makes the path and the parameters first and tells a refusal itself.
QString createKSLFromParamMap(const zel::KSLValue& path, const zel::KSLParamSet& parameters);

// Whether the character is a control character (a C0 or C1 control, tab,
// line breaks and DEL among them) or the line or paragraph separator
// U+2028, U+2029: a character that no name and no line of KSL may hold.
bool isControlCharacter(QChar c);
// The text without its control characters.
QString withoutControlCharacters(const QString& text);
// The text with its control characters made visible as escapes ("\n", "\t",
// "\u2028"), as StringUtilities::withVisibleControls writes them: a name
// shown on one row.
QString withVisibleControls(const QString& text);

// Any text as a value that one KSL parameter line carries unchanged: in
// double quotes, with backslash escapes for the backslash, the quote, line
// breaks, tabs and every other control character ("\\", "\"", "\n", "\r",
// "\t", "\uXXXX"); nothing else changes, non-ASCII text included.
QString makeStringKSLSafe(const QString& text);
// The text a safe value stands for: exactly what makeStringKSLSafe was given.
// A value that is not in the safe form comes back unchanged. option: 0, the
// one conversion there is.
QString getStringFromSafeKSL(const QString& safe, int option = 0);

// True for "true", "t", "yes", "y", "on" and "1", in any case.
bool isTrue(const QString& text);

// Appends a run of count equal values to a ", "-separated text, as "3*1.5"
// for three values 1.5 (the value alone when count is 1, nothing when it is 0),
// then sets count to 1 for the run that the next value starts.
void concatValues(QString& text, const QString& value, int& count);

} // namespace QStringUtils
