/*
 * Turns the engine's plain text answers into sets, maps, lists and numbers. The reading functions
 * split their text at fixed separators and work on their arguments alone, so there is no shared
 * state and no order of calls. Text that does not fit is left out, replaced by a default such as 0
 * or, for lists of pairs, also reported as a failed expectation. One more helper picks an unused
 * numbered name.
 */
#include "engine/QueryAnswers.h"

#include <zel/ExpectImpl.h>
#include <zel/QStringSetUtils.h>
#include <zel/QStringUtils.h>

namespace QueryAnswers {

namespace {
// Reported with literal numbers instead of __LINE__, so moving code here does not change the place
// a failed expectation names.
const char* const s_sourceFile = "GuiApplication/src/RemoteEngineInterface";
} // namespace

TypesByCategory typesByCategory(const QString& answer)
{
    TypesByCategory result;
    for (const QString& line : QStringUtils::qStringToQStringVector(answer, QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(';'));
        if (parts.size() == 2)
            result[parts[0]] = QStringSetUtils::qStringToQStringSet(parts[1]);
    }
    return result;
}

bool isTrue(const QString& answer)
{
    return answer == QLatin1String("true");
}

int count(const QString& answer)
{
    bool ok = false;
    const int value = answer.toInt(&ok, 10);
    // Text such as "12.5" or a number too large for int clears ok and reads 0.
    return ok ? value : 0;
}

std::map<QString, QString> expressionConstants(const QString& answer)
{
    std::map<QString, QString> constants;
    const QStringList items = QStringUtils::qStringToQStringList(answer);
    if (items.size() % 2 != 0) {
        zel::ExpectImpl::expectFail("Result of \"expression constants\" query has odd length!", s_sourceFile, 1420);
        return constants;
    }
    // The even size checked above makes items[i + 1] valid. A later pair overwrites an earlier
    // one: "a,1,a,2" gives a the value 2.
    for (int i = 0; i < items.size(); i += 2)
        constants[items[i]] = items[i + 1];
    return constants;
}

std::vector<std::pair<QString, int>> builtInFunctions(const QString& answer)
{
    std::vector<std::pair<QString, int>> functions;
    const QStringList items = QStringUtils::qStringToQStringList(answer);
    if (items.size() % 2 != 0) {
        zel::ExpectImpl::expectFail("Result of \"expression built in function\" query has odd length!", s_sourceFile,
                                    1444);
        return functions;
    }
    for (int i = 0; i < items.size(); i += 2) {
        bool ok = false;
        const int arguments = items[i + 1].toInt(&ok, 10);
        if (!ok)
            zel::ExpectImpl::expectFail(
                "Invalid 'number of arguments' field in result of \"expression built in function\" query.",
                s_sourceFile, 1454);
        // The function stays in the list even when its count is unreadable: "sin,1,max,x" gives
        // (sin, 1) and (max, 0).
        functions.emplace_back(items[i], ok ? arguments : 0);
    }
    return functions;
}

std::map<QString, QStringList> transientInfo(const QString& answer)
{
    std::map<QString, QStringList> cases;
    QString current;
    bool open = false;
    for (const QString& raw : answer.split(QLatin1Char('\n'))) {
        const QString line = raw.simplified();
        if (line.isEmpty())
            continue;
        if (line.contains(QLatin1String("Case:"))) {
            current = line.mid(5); // keeps the blank after "Case:"
            if (!current.isEmpty()) {
                open = true;
                // Creates the entry, so a case without data lines is still listed; a repeated case
                // name keeps its earlier lines.
                cases[current];
            }
        } else if (line == QLatin1String("END")) {
            open = false;
        } else if (open) {
            cases[current] << line;
        }
    }
    return cases;
}

bool findLocalRange(const QString& ranges, const QString& variable, const QString& location, QString& min,
                    QString& max)
{
    for (const QString& entry : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Empty fields vanish before the count: "p::1:2" has three fields left and is skipped.
        const QStringList fields = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (fields.size() < 4 || fields[0] != variable)
            continue;
        if (!location.isEmpty() && fields[1] != location)
            continue;
        min = fields[2];
        max = fields[3];
        return true;
    }
    return false;
}

QString firstFreeName(const QString& base, const std::set<QString>& taken)
{
    // With Plane1 and Plane3 taken, Plane gives Plane2. The loop ends after at most taken.size() +
    // 1 tries.
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (taken.count(candidate) == 0)
            return candidate;
    }
}

} // namespace QueryAnswers
