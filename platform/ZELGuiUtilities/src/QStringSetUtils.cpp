/*
 * Turns separated text into an ordered set without duplicates: "b, a,,b" gives "a" and "b".
 */
#include <zel/QStringSetUtils.h>

#include <QStringList>

namespace QStringSetUtils {

std::set<QString> qStringToQStringSet(const QString& text, QChar separator)
{
    std::set<QString> items;
    for (const QString& part : text.split(separator)) {
        const QString item = part.trimmed();
        if (!item.isEmpty())
            items.insert(item);
    }
    return items;
}

} // namespace QStringSetUtils
