/*
 * Packs a text and a cursor offset into one string, "text:offset", and unpacks it at the last
 * colon.
 */
#include <zel/ExpressionPopupsDataBaseHelper.h>

namespace ExpressionPopupsDataBaseHelper {

QString encodeInsertString(const QString& text, int offset)
{
    // A text with its own colon gets ":0" added, so that "a:5" becomes "a:5:0" and decodes to
    // "a:5" again.
    if (offset == 0 && !text.contains(QLatin1Char(':')))
        return text;
    return text + QLatin1Char(':') + QString::number(offset);
}

void decodeInsertString(const QString& insertString, QString& text, int& offset)
{
    text = insertString;
    offset = 0;
    const int colon = insertString.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    bool ok = false;
    const int number = insertString.mid(colon + 1).toInt(&ok, 10);
    if (!ok)
        return;
    offset = number;
    text = insertString.left(colon);
}

} // namespace ExpressionPopupsDataBaseHelper
