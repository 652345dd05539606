#include <zel/QStringUtils.h>

namespace QStringUtils {

QString qStringListToQString(const QStringList& list, QChar separator)
{
    if (separator.isNull())
        return list.join(QString());
    return list.join(separator);
}

} // namespace QStringUtils
