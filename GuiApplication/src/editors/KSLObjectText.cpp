/*
 * Builds object command texts from a path and text, from a name, type and parameters, or from
 * UTF-8 lines, using only the arguments passed in.
 */
#include "editors/KSLObjectText.h"

#include <zel/KSLPath.h>

namespace KSLObjectText {

namespace {

const QString c_replacePrefix = QStringLiteral("&replace ");

QString fromUtf8(const std::string& text)
{
    // Passing the size keeps text that follows a null byte.
    return QString::fromUtf8(text.data(), int(text.size()));
}

} // namespace

// Walks the text line by line, jumping over lines without the type. For type "PLANE" and name
// "P1", the text "PLANE:P2", "PLANE:P1" fails on the first line, whose name differs, and gets the
// prefix on the second. The match is case-sensitive.
QString withReplacePrefix(const QString& objectPath, const QString& text)
{
    const zel::KSLPath path(objectPath.toStdString());
    const QString type = fromUtf8(path.getLastType());
    const QString name = fromUtf8(path.getLastName());
    const bool singleton = path.isSingleton();

    int lineStart = 0;
    for (;;) {
        const int typeAt = text.indexOf(type, lineStart);
        if (typeAt < 0)
            break; // no later line holds the type either
        int lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        if (typeAt >= lineEnd) {
            // The lines in between do not hold the type: go on at the line that does.
            lineStart = text.lastIndexOf(QLatin1Char('\n'), typeAt) + 1;
            continue;
        }
        if (singleton)
            return text.left(typeAt) + c_replacePrefix + text.mid(typeAt);
        const int nameAt = text.indexOf(name, typeAt + 1);
        if (nameAt >= 0 && nameAt < lineEnd)
            return text.left(typeAt) + c_replacePrefix + text.mid(typeAt);
        // The last line has no line end, so there is no next line to start from.
        if (lineEnd == text.size())
            break;
        lineStart = lineEnd + 1;
    }
    return text + c_replacePrefix;
}

QString fromNameAndType(const QString& name, const QString& type, const ParamMap& parameters, bool replace)
{
    // Without parameters the prefix is left out even when replace is on.
    QString text = replace && !parameters.empty() ? c_replacePrefix : QString();
    text += type.toUpper() + QLatin1Char(':') + name + QLatin1Char('\n');
    for (const auto& [parameter, value] : parameters)
        text += QLatin1Char(' ') + parameter + QLatin1String(" = ") + value + QLatin1Char('\n');
    text += QLatin1String("END\n");
    return text;
}

QString joinLines(const zel::StringVector& lines)
{
    QString text;
    for (const std::string& line : lines)
        text += fromUtf8(line);
    return text;
}

} // namespace KSLObjectText
