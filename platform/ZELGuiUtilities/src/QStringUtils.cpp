#include <zel/QStringUtils.h>

namespace QStringUtils {

QString qStringListToQString(const QStringList& list, QChar separator)
{
    if (separator.isNull())
        return list.join(QString());
    return list.join(separator);
}

std::vector<QString> qStringToQStringVector(const QString& text, QChar separator)
{
    std::vector<QString> parts;
    int begin = 0;
    for (;;) {
        const int end = text.indexOf(separator, begin);
        parts.push_back(text.mid(begin, end < 0 ? -1 : end - begin).trimmed());
        if (end < 0)
            return parts;
        begin = end + 1;
    }
}

void splitObjectTypeAndName(const QString& element, QString& type, QString& name)
{
    const int colon = element.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        type = element;
        name.clear();
        return;
    }
    type = element.left(colon);
    name = element.mid(colon + 1);
    if (name == type)
        name.clear();
}

QString getTypeFromPath(const QString& path)
{
    const QString element = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    QString type;
    QString name;
    splitObjectTypeAndName(element, type, name);
    return type;
}

std::pair<QString, QString> splitRelativePathName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {path.left(slash), path.mid(slash + 1)};
}

bool isTrue(const QString& text)
{
    for (const char* word : {"true", "t", "yes", "y", "on", "1"}) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace QStringUtils
