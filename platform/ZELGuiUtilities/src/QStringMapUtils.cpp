/*
 * Reads "name = value" lines into a map; "a = b = c" gives the name "a" and the value "b = c".
 */
#include <zel/QStringMapUtils.h>

#include <QStringList>

namespace QStringMapUtils {

ParamMap createNameValueMap(const QString& lines)
{
    ParamMap map;
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        map[line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
    }
    return map;
}

} // namespace QStringMapUtils
