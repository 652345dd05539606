/*
 * Turns the text of a model file into a ModelDefinition in one pass over its lines. parse()
 * remembers the current section and, for a type or object section, the catalogue key that its
 * lines fill; template lines go through parseTemplate(). A line that does not fit adds a numbered
 * message and is skipped, so a result can hold both a usable model and errors, and the caller has
 * to look at both. findTemplate() searches the finished catalogue.
 */
#include "ModelFile.h"

namespace zel::engine {

// The key is matched exactly and a miss on an object path does not fall back to its type, so
// callers wanting that make two lookups. Null means either an unknown key or an unknown parameter.
// The pointer leads into the catalogue's vector and does not survive templates being added under
// that key.
const ParamTemplate* ModelDefinition::findTemplate(const QString& type, const QString& param) const
{
    const auto it = catalogue.find(type);
    if (it == catalogue.end())
        return nullptr;
    for (const ParamTemplate& t : it->second) {
        if (t.name == param)
            return &t;
    }
    return nullptr;
}

bool ModelFileParser::parseTemplate(const QString& line, ParamTemplate* out)
{
    const int eq = line.indexOf(QLatin1Char('='));
    // The size test must come before line[eq + 3] is read. "A=SX;" is the shortest form accepted:
    // eq is 1, the size 5 equals eq + 4, and the value is empty.
    if (eq <= 0 || line.size() < eq + 4 || line[eq + 3] != QLatin1Char(';'))
        return false;
    const QChar set = line[eq + 1];
    const QChar kind = line[eq + 2];
    if ((set != QLatin1Char('S') && set != QLatin1Char('N'))
        || (kind != QLatin1Char('X') && kind != QLatin1Char('I')))
        return false;
    out->name = line.left(eq).trimmed();
    out->set = set == QLatin1Char('S');
    out->external = kind == QLatin1Char('X');
    // Everything after the flags' ";" is the value, so it may hold "=" and ";" itself:
    // "A=SX;b=1;c" gives "b=1;c".
    out->value = line.mid(eq + 4);
    return !out->name.isEmpty();
}

ModelFileParser::Result ModelFileParser::parse(const QString& text)
{
    Result result;
    enum class Section { None, Categories, Type, Ksl, Constants, Functions } section = Section::None;
    QString type;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const auto fail = [&](const QString& what) {
            result.errors << QStringLiteral("line %1: %2").arg(i + 1).arg(what);
        };
        // Tested before the KSL branch, so a KSL line wholly enclosed in brackets ends the KSL
        // text.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (name == QLatin1String("CATEGORIES")) {
                section = Section::Categories;
            } else if (name == QLatin1String("KSL")) {
                section = Section::Ksl;
            } else if (name == QLatin1String("EXPRESSION CONSTANTS")) {
                section = Section::Constants;
            } else if (name == QLatin1String("EXPRESSION FUNCTIONS")) {
                section = Section::Functions;
            } else if (name.startsWith(QLatin1String("TYPE ")) || name.startsWith(QLatin1String("OBJECT /"))) {
                // An object's own templates are kept under its path, which no type name can be.
                section = Section::Type;
                // Cuts at the first space only, so "TYPE COLOUR MAP" gives "COLOUR MAP" and
                // "OBJECT /A/B" gives "/A/B".
                type = name.mid(name.indexOf(QLatin1Char(' ')) + 1).trimmed();
                // Creates the entry even if no template follows, so a type without parameters is
                // still known. A repeated header adds to the same list.
                result.model.catalogue[type];
            } else {
                fail(QStringLiteral("unknown section \"%1\"").arg(name));
                section = Section::None;
            }
            continue;
        }
        if (section == Section::Ksl) {
            // Takes the untrimmed line: indentation, blank lines and "#" lines are part of the KSL
            // text.
            result.model.ksl += lines[i] + QLatin1Char('\n');
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (section == Section::Categories) {
            const QStringList parts = line.split(QLatin1Char(';'));
            if (parts.size() != 2 || parts[0].trimmed().isEmpty()) {
                fail(QStringLiteral("expected \"category;TYPE1,TYPE2\""));
                continue;
            }
            QStringList& types = result.model.typesByCategory[parts[0].trimmed()];
            for (const QString& t : parts[1].split(QLatin1Char(','), Qt::SkipEmptyParts))
                types << t.trimmed();
        } else if (section == Section::Constants || section == Section::Functions) {
            const int eq = line.indexOf(QLatin1Char('='));
            // Without "=" eq is -1; the pieces cut here are then meaningless and the test on eq
            // below rejects the line.
            const QString name = line.left(eq).trimmed();
            const QString value = line.mid(eq + 1).trimmed();
            bool count = true;
            // Only tests that the count is an integer; the text itself is stored. For constants
            // the flag stays true, so an empty value passes.
            if (section == Section::Functions)
                value.toInt(&count);
            if (eq <= 0 || name.isEmpty() || !count) {
                fail(section == Section::Constants ? QStringLiteral("expected \"name = value\"")
                                                   : QStringLiteral("expected \"name = argument count\""));
                continue;
            }
            (section == Section::Constants ? result.model.expressionConstants : result.model.expressionFunctions)
                .emplace_back(name, value);
        } else if (section == Section::Type) {
            ParamTemplate t;
            if (parseTemplate(line, &t))
                result.model.catalogue[type].push_back(t);
            else
                fail(QStringLiteral("expected \"name=FLAGS;value\" with FLAGS SX, SI, NX or NI"));
        } else {
            fail(QStringLiteral("text outside a section"));
        }
    }
    return result;
}

} // namespace zel::engine
