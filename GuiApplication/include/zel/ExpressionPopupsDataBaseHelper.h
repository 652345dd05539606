#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

// The insert string of a vocabulary entry: the text to insert, then ":" and
// the cursor offset when the offset is not 0 or the text holds a colon, so
// that the last colon always starts the offset.
namespace ExpressionPopupsDataBaseHelper {

ZELGUIAPPLICATION_EXPORT QString encodeInsertString(const QString& text, int offset);
// A tail after the last colon that is not a base-10 integer leaves the whole
// string as the text, with offset 0.
ZELGUIAPPLICATION_EXPORT void decodeInsertString(const QString& insertString, QString& text, int& offset);

} // namespace ExpressionPopupsDataBaseHelper
