/*
 * Reads a command text line by line into statements, without checking how blocks nest. parseLine
 * tells the kinds apart by a fixed order of tests, and parse collects either its statement or its
 * error. A bad line does not stop the lines after it.
 */
#include "KslCommandParser.h"

#include <utility>

namespace zel::engine {

namespace {

// Characters that would break a line of the cache's update text.
bool isValidParamName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char(':')) && !name.contains(QLatin1Char('/'))
           && !name.startsWith(QLatin1Char('['));
}

bool isValidObjectPart(const QString& part)
{
    // A slash would split the part into two path elements. An empty part passes, since an empty
    // name means a singleton; the caller tests the type for emptiness.
    return !part.contains(QLatin1Char('/')) && !part.startsWith(QLatin1Char('['));
}

} // namespace

KslStatement KslCommandParser::parseLine(const QString& raw, int number, QString* error)
{
    using Kind = KslStatement::Kind;
    const QString line = raw.trimmed();
    // Tested before the kinds are told apart, so scripts and actions are refused as well.
    if (line.contains(QChar(0))) {
        // It would end the line early in the update text read back by the library.
        const QString shown = QString(line).replace(QChar(0), QLatin1String("\\0"));
        *error = QStringLiteral("line %1: a NUL character in \"%2\"").arg(number).arg(shown);
        // Only a placeholder: after an error the caller must go by *error, not by the kind.
        return {Kind::End, QString(), QString(), number};
    }
    if (line.startsWith(QLatin1Char('!'))) // a script statement or a macro call, kept whole
        return {Kind::Script, line, QString(), number};
    if (line.startsWith(QLatin1Char('>'))) {
        const QString body = line.mid(1).trimmed();
        const int blank = body.indexOf(QLatin1Char(' '));
        if (body.isEmpty())
            *error = QStringLiteral("line %1: action without a verb").arg(number);
        return {Kind::Action, blank < 0 ? body : body.left(blank),
                blank < 0 ? QString() : body.mid(blank + 1).trimmed(), number};
    }
    if (line == QLatin1String("END"))
        return {Kind::End, QString(), QString(), number};
    const int eq = line.indexOf(QLatin1Char('='));
    const int colon = line.indexOf(QLatin1Char(':'));
    // Tested before the colon, so a value may contain one. It also means that "TYPE:a=b" is a
    // parameter with the invalid name "TYPE:a", not a header.
    if (eq >= 0) {
        const QString name = line.left(eq).trimmed();
        if (!isValidParamName(name))
            *error = QStringLiteral("line %1: invalid parameter name \"%2\"").arg(number).arg(name);
        return {Kind::Parameter, name, line.mid(eq + 1).trimmed(), number};
    }
    if (colon > 0) {
        const QString replacePrefix = QStringLiteral("&replace ");
        const bool replace = line.startsWith(replacePrefix);
        const int typeStart = replace ? replacePrefix.size() : 0;
        // In "&replace CASE:c1" the type starts at 9 and the colon is at 13, which leaves "CASE".
        const QString type = line.mid(typeStart, colon - typeStart).trimmed();
        QString name = line.mid(colon + 1).trimmed();
        // "B:B" and "B:" thus give the same statement.
        if (name == type)
            name.clear();
        if (type.isEmpty() || !isValidObjectPart(type) || !isValidObjectPart(name))
            *error = QStringLiteral("line %1: invalid object header \"%2\"").arg(number).arg(line);
        return {Kind::Object, type, name, number, replace};
    }
    *error = QStringLiteral("line %1: cannot read \"%2\"").arg(number).arg(line);
    return {Kind::End, QString(), QString(), number};
}

KslCommandParser::Result KslCommandParser::parse(const QString& text)
{
    Result result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Skipped lines still count in i, so errors name the true line. A "#" further along a line
        // stays part of its text.
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Fresh for each line, because parseLine sets the error but does not clear it.
        QString error;
        KslStatement statement = parseLine(lines[i], i + 1, &error);
        if (error.isEmpty())
            result.statements.push_back(std::move(statement));
        else
            result.errors << error;
    }
    return result;
}

} // namespace zel::engine
