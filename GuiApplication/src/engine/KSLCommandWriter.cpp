#include "engine/KSLCommandWriter.h"

#include <zel/QStringUtils.h>
#include <zel/StringUtilities.h>

#include <algorithm>

namespace {

QString blanks(int count)
{
    return QString(std::max(count, 0), QLatin1Char(' '));
}

// "X:X" names a singleton and stands for the same block as "X".
void reduceSingleton(QString& element)
{
    const int colon = element.indexOf(QLatin1Char(':'));
    if (colon < 0 || element.indexOf(QLatin1Char(':'), colon + 1) >= 0)
        return;
    if (QStringView(element).left(colon) == QStringView(element).mid(colon + 1))
        element.truncate(colon);
}

void checkValue(const QString& text, const std::string& what, const char* function, char separator = '\0')
{
    zel::StringUtilities::checkKSLValue(text.toStdString(), what, "KSLCommandWriter", function, separator);
}

} // namespace

QString KSLCommandWriter::commandText(const ParamCollection& state, const QStringList& deleted,
                                      const QString& action)
{
    // The deleted paths are one list, separated by ",": a path holding one would delete others.
    for (const QString& path : deleted)
        checkValue(path, "deleted path", "commandText", ',');
    QString text = writeParamCollectionKSL(state);
    if (!deleted.isEmpty())
        text += QLatin1String("> delete ") + deleted.join(QLatin1Char(',')) + QLatin1Char('\n');
    text += action;
    return text;
}

QString KSLCommandWriter::writeParamCollectionKSL(const ParamCollection& collection)
{
    QString result;
    std::vector<QString> open;
    for (const auto& [path, parameters] : collection) {
        checkValue(path, "object path", "writeParamCollectionKSL");
        std::vector<QString> elements = QStringUtils::qStringToQStringVector(path, QLatin1Char('/'));
        const QString indent = blanks(2 * (int(elements.size()) - 1));
        const QString lines = writeParamMapLines(parameters, true, indent);
        if (lines.isEmpty())
            continue;
        result += writeKSLBlockTransition(open, elements);
        result += lines;
    }
    std::vector<QString> none;
    result += writeKSLBlockTransition(open, none);
    return result;
}

QString KSLCommandWriter::writeKSLBlockTransition(std::vector<QString>& open, std::vector<QString>& next)
{
    if (open.empty())
        open.emplace_back();
    if (next.empty())
        next.emplace_back();

    const int openCount = int(open.size());
    const int nextCount = int(next.size());
    const int common = std::min(openCount, nextCount);
    int toOpen = std::max(nextCount - openCount, 0);
    int toClose = std::max(openCount - nextCount, 0);
    for (int i = 0; i < common; ++i) {
        reduceSingleton(open[i]);
        reduceSingleton(next[i]);
        if (open[i] != next[i]) {
            toOpen += common - i;
            toClose += common - i;
            break;
        }
    }

    QString text;
    for (int k = 0; k < toClose; ++k)
        text += blanks(2 * (openCount - 2 - k)) + QLatin1String("END\n");
    for (int k = 0; k < toOpen; ++k) {
        const int position = nextCount - toOpen + k;
        const QString& element = next[position];
        text += blanks(2 * (position - 1)) + element;
        if (!element.contains(QLatin1Char(':')))
            text += QLatin1Char(':');
        text += QLatin1Char('\n');
    }
    open = next;
    return text;
}

QString KSLCommandWriter::writeParamMapLines(const ParamMap& map, bool keepEmptyValues, const QString& indent)
{
    QString text;
    for (const auto& [name, value] : map) {
        if (name.isEmpty() || (value.isEmpty() && !keepEmptyValues))
            continue;
        checkValue(name, "parameter name", "writeParamMapLines");
        checkValue(value, "value of " + name.toStdString(), "writeParamMapLines");
        text += indent + name + QLatin1String(" = ") + value + QLatin1Char('\n');
    }
    return text;
}
