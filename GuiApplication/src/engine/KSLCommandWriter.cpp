/*
 * Walks the entries of a state once and carries the list of blocks open in the text from one entry
 * to the next. For an entry with parameter lines, the step from the open blocks to its own path is
 * written first, then the lines, two blanks deeper than their header. A last step to an empty path
 * closes what is still open, so the delete line and the action stand outside the blocks.
 */
#include "engine/KSLCommandWriter.h"

#include <zel/KSLValueRefusal.h>
#include <zel/QStringUtils.h>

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

// One "name = value" line per entry, in name order; empty names are skipped.
QString parameterLines(const ParamMap& map, const QString& indent)
{
    QString text;
    for (const auto& [name, value] : map) {
        if (!name.isEmpty())
            text += indent + name + QLatin1String(" = ") + value + QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString KSLCommandWriter::commandText(const zel::KSLCommandState& command)
{
    QString text;
    std::vector<QString> open;
    for (const auto& [path, parameters] : command.state()) {
        std::vector<QString> elements = QStringUtils::qStringToQStringVector(path, QLatin1Char('/'));
        const QString indent = blanks(2 * (int(elements.size()) - 1));
        const QString lines = parameterLines(parameters, indent);
        // Skipping before the transition keeps open equal to the blocks really written; otherwise
        // an object without lines would still get a header.
        if (lines.isEmpty())
            continue;
        text += writeKSLBlockTransition(open, elements);
        text += lines;
    }
    std::vector<QString> none;
    text += writeKSLBlockTransition(open, none);
    // The deleted paths are one list, separated by ",".
    if (!command.deleted().empty())
        text += QLatin1String("> delete ") + zel::qCompactText(command.deleted()) + QLatin1Char('\n');
    text += command.action();
    return text;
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
        // Below the first difference even equal names are different blocks, so the rest counts as
        // both closed and opened. From {"", "A:1", "B:2"} to {"", "A:1", "C:3"} that is i = 2: one
        // to close, one to open.
        if (open[i] != next[i]) {
            toOpen += common - i;
            toClose += common - i;
            break;
        }
    }

    QString text;
    // Innermost first. The last open position is openCount - 1, and its header had 2 * (openCount
    // - 2) blanks, so each END lines up with its header.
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
