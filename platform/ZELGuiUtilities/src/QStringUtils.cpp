#include <zel/QStringUtils.h>

#include <zel/StringUtilities.h>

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

QStringList qStringToQStringList(const QString& text, QChar separator)
{
    QStringList parts;
    if (text.isEmpty())
        return parts;
    for (const QString& part : qStringToQStringVector(text, separator))
        parts << part;
    return parts;
}

QString toTitleCase(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (wordStart)
            c = c.toUpper();
        wordStart = c == QLatin1Char(' ');
    }
    return result;
}

namespace {
QString lastElement(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}
} // namespace

QString getTypeFromPath(const QString& path)
{
    QString type;
    QString name;
    splitObjectTypeAndName(lastElement(path), type, name);
    return type;
}

std::pair<QString, QString> splitRelativePathName(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {path.left(slash), path.mid(slash + 1)};
}

QString getNameFromPath(const QString& path)
{
    QString type;
    QString name;
    splitObjectTypeAndName(lastElement(path), type, name);
    return name;
}

QString createKSLFromParamMap(const QString& path, const ParamMap& parameters)
{
    QStringList elements = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString text;
    int level = 0;
    for (const QString& element : elements) {
        QString type;
        QString name;
        splitObjectTypeAndName(element, type, name);
        text += blanks(2 * level++) + type + QLatin1Char(':') + name + QLatin1Char('\n');
    }
    for (const auto& [name, value] : parameters)
        text += blanks(2 * level) + name + QLatin1String(" = ") + value + QLatin1Char('\n');
    while (level > 0)
        text += blanks(2 * --level) + QLatin1String("END\n");
    return text;
}

bool isTrue(const QString& text)
{
    return zel::StringUtilities::stringToBool(text.toStdString());
}

void concatValues(QString& text, const QString& value, int& count)
{
    if (count > 0) {
        if (!text.isEmpty())
            text += QLatin1String(", ");
        if (count > 1)
            text += QString::number(count) + QLatin1Char('*');
        text += value;
    }
    count = 1;
}

} // namespace QStringUtils
