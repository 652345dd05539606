/*
 * Answers text queries about the engine's model. query() looks for a canned answer in the scenario
 * first and only then asks fromTree(), which chooses a builder by the phrase and reads the model's
 * tree or definition at the time of the call. A recognised phrase that finds nothing gives an
 * empty text and still counts as answered; an unrecognised one comes back with answered false.
 * Model and scenario are held by reference, so both must outlive the object.
 */
#include "QueryAnswerer.h"

#include "EngineModel.h"
#include "ExpressionEvaluator.h"
#include "Scenario.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace zel::engine {

namespace {

const QString colourMapType = QStringLiteral("COLOUR MAP");

// Case and outer spaces do not matter; whatever is not listed, such as "2" or an empty text, reads
// as false.
bool isTrue(const QString& text)
{
    static const QStringList words{QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("yes"),
                                   QStringLiteral("y"),    QStringLiteral("on"), QStringLiteral("1")};
    return words.contains(text.trimmed().toLower());
}

// "a,1,b,2": the items of the pairs joined with ",", as the engine lists them.
QString joinedPairs(const std::vector<std::pair<QString, QString>>& pairs)
{
    QStringList items;
    for (const auto& [first, second] : pairs)
        items << first << second;
    return items.join(QLatin1Char(','));
}

} // namespace

QueryAnswerer::QueryAnswerer(const EngineModel& model, const Scenario& scenario)
    : m_model(model), m_scenario(scenario)
{
}

QueryAnswerer::Answer QueryAnswerer::query(const QString& phrase) const
{
    // Coming first, a canned answer overrides the tree, and a scenario pattern of just "*" would
    // keep every phrase from reaching it.
    if (const CannedAnswer* canned = m_scenario.findAnswer(QStringLiteral("QURY"), phrase))
        return {canned->answer, QString(), true};
    Answer answer;
    if (fromTree(phrase, &answer))
        return answer;
    return {QString(), QString(), false};
}

QueryAnswerer::Answer QueryAnswerer::refreshStatus() const
{
    if (const CannedAnswer* canned = m_scenario.findAnswer(QStringLiteral("REFQ"), QString()))
        return {canned->answer, QString(), true};
    // Unlike query(), a missing canned answer still counts as answered, with an empty status.
    return {QString(), QString(), true};
}

bool QueryAnswerer::fromTree(const QString& phrase, Answer* answer) const
{
    // The split takes every comma, so "object parameters,A,Base" has three parts, while a name
    // containing a comma makes four and the phrase is not recognised by the branches that need
    // three. first() is valid even for an empty phrase, which splits into one empty part.
    const QStringList args = phrase.split(QLatin1Char(','));
    const QString head = args.first();
    const QString unitsWord = args.size() == 3 ? args[2].trimmed() : QString();
    // The word must be spelled exactly so. It only decides whether the phrase is recognised: both
    // words give the same text, with the values as stored.
    const bool units = unitsWord == QLatin1String("Preferred") || unitsWord == QLatin1String("Base");
    const EngineTree& tree = m_model.tree();
    if (phrase == QLatin1String("object types for all categories")) {
        answer->text = categories();
    } else if (head == QLatin1String("object parameters") && units) {
        answer->text = parameters(findByName(args[1]), true);
    } else if (head == QLatin1String("object parameters by path") && units) {
        answer->text = parameters(tree.find(EngineTree::normalizePath(args[1])), true);
    } else if (head == QLatin1String("object internal parameters") && args.size() == 3) {
        // The third part only has to be there; its content is not read.
        answer->text = parameters(findByName(args[1]), false);
    } else if (head == QLatin1String("object internal parameters by path") && args.size() == 3) {
        answer->text = parameters(tree.find(EngineTree::normalizePath(args[1])), false);
    } else if (head == QLatin1String("object parameters for a type") && args.size() == 3) {
        answer->text = typeParameters(args[1]);
    } else if (phrase.startsWith(QLatin1String("object state,"))) {
        // Uses all that follows the first comma rather than the split parts, so a path may contain
        // commas.
        answer->text = objectState(phrase.mid(phrase.indexOf(QLatin1Char(',')) + 1).trimmed());
    } else if (phrase == QLatin1String("colour map names")) {
        answer->text = colourMapNames();
    } else if (phrase == QLatin1String("default colour map name")) {
        answer->text = defaultColourMapName();
    } else if (phrase == QLatin1String("expression constants")) {
        answer->text = joinedPairs(m_model.definition().expressionConstants);
    } else if (phrase == QLatin1String("expression built in functions")) {
        answer->text = joinedPairs(m_model.definition().expressionFunctions);
    } else if (phrase == QLatin1String("engine working directory")) {
        answer->text = QDir::currentPath();
    } else if (phrase.startsWith(QLatin1String("evaluate expression,"))) {
        // The expression is passed on with its own commas. A failure still returns true from here,
        // so the caller gets an error text and not an unknown phrase.
        if (!evaluate(phrase.mid(phrase.indexOf(QLatin1Char(',')) + 1), &answer->text, &answer->error))
            answer->error = QStringLiteral("Cannot evaluate expression: ") + answer->error;
    } else {
        return false;
    }
    return true;
}

// Tries three readings in a fixed order: a number with units, the exact name of a stored
// expression, then a formula for ExpressionEvaluator. A name is followed only when it is the whole
// text, as the evaluator is passed no tree to look names up in. On success only *value is set
// here, on failure the reason is in *error.
bool QueryAnswerer::evaluate(const QString& text, QString* value, QString* error, int depth) const
{
    // Matches one plain number and one bracket pair, such as "-2.5e3 [m s^-1]" or ".5 [m]". "2*3
    // [m]" does not match and goes on to the later readings. The pattern is static so that it is
    // built once.
    static const QRegularExpression withUnits(
        QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*\\[([^\\[\\]]*)\\]\\s*$"));
    const QRegularExpressionMatch number = withUnits.match(text);
    if (number.hasMatch()) {
        *value = ExpressionEvaluator::format(number.captured(1).toDouble()) + QStringLiteral(" [")
                 + number.captured(2).simplified() + QLatin1Char(']');
        return true;
    }
    const EngineObject* expressions = m_model.tree().find(EngineTree::normalizePath(QStringLiteral("/LIBRARY/HXL/EXPRESSIONS")));
    if (expressions) {
        const auto named = expressions->params.find(text.trimmed());
        if (named != expressions->params.end()) {
            // Stops expressions that name each other in a circle, such as a = b and b = a, from
            // recursing without end. The first call has depth 0, so a chain of 32 references is
            // followed and one more is refused.
            if (depth >= 32) {
                *error = QStringLiteral("expressions refer to each other");
                return false;
            }
            return evaluate(named->second.value, value, error, depth + 1);
        }
    }
    double result = 0;
    if (!ExpressionEvaluator::evaluate(text, &result, error))
        return false;
    *value = ExpressionEvaluator::format(result);
    return true;
}

// Categories come out in the map's key order, not in file order; the types within each keep the
// file's order.
QString QueryAnswerer::categories() const
{
    QStringList lines;
    for (const auto& [category, types] : m_model.definition().typesByCategory)
        lines << category + QLatin1Char(';') + types.join(QLatin1Char(','));
    return lines.join(QLatin1Char('\n'));
}

// One "name = value" a line, external or internal parameters, set or not.
QString QueryAnswerer::parameters(const EngineObject* object, bool external) const
{
    // Callers pass the result of a lookup straight in, so an object that was not found gives the
    // same empty text as one without matching parameters.
    if (!object)
        return QString();
    QStringList lines;
    for (const auto& [name, param] : object->params) {
        if (param.external == external)
            lines << name + QLatin1String(" = ") + param.value;
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Writes an object before its children, depth first, so a reader meets each parent's line ahead of
// those below it. Parameter lines repeat the relative path and so can be read on their own.
void appendState(const EngineObject& object, const QString& relative, QStringList& lines)
{
    lines << relative;
    for (const auto& [name, param] : object.params) {
        lines << relative + QLatin1Char('|') + name + QLatin1Char('=') + QLatin1Char(param.set ? 'S' : 'N')
                     + QLatin1Char(param.external ? 'X' : 'I') + QLatin1Char(';') + param.value;
    }
    // Cuts the parent's path and one separator off the child's key: below "/A", the key "/A/B"
    // leaves "B", and the line reads "./B".
    for (const auto& [path, child] : object.children)
        appendState(*child, relative + QLatin1Char('/') + path.mid(object.path.size() + 1), lines);
}

} // namespace

// The object and every descendant, each as its path relative to the object
// ("." for itself) followed by one line per parameter, "path|name=FLAGS;value"
// with the flags of the update text; "/" or nothing asks for the whole tree.
QString QueryAnswerer::objectState(const QString& path) const
{
    const EngineTree& tree = m_model.tree();
    // The whole tree is recognised here and taken from root() directly, without a path lookup.
    const bool root = path.isEmpty() || path == QLatin1String("/");
    const EngineObject* object = root ? tree.root() : tree.find(EngineTree::normalizePath(path));
    if (!object)
        return QString();
    QStringList lines;
    appendState(*object, QStringLiteral("."), lines);
    return lines.join(QLatin1Char('\n'));
}

QString QueryAnswerer::typeParameters(const QString& type) const
{
    // The text is compared exactly as it came between the commas. Since object paths are catalogue
    // keys too, a path finds that object's own templates, without those of its type.
    const auto it = m_model.definition().catalogue.find(type);
    if (it == m_model.definition().catalogue.end())
        return QString();
    QStringList lines;
    for (const ParamTemplate& t : it->second) {
        if (t.external)
            lines << t.name + QLatin1String(" = ") + t.value;
    }
    return lines.join(QLatin1Char('\n'));
}

// Lists names, not paths, so maps of the same name under different parents appear once for each.
QString QueryAnswerer::colourMapNames() const
{
    QStringList names;
    for (const auto& [path, object] : m_model.tree().objectsByPath()) {
        if (object->type == colourMapType)
            names << object->name;
    }
    return names.join(QLatin1Char(','));
}

// The colour map whose "Default" reads true, else the first one.
QString QueryAnswerer::defaultColourMapName() const
{
    QString first;
    for (const auto& [path, object] : m_model.tree().objectsByPath()) {
        if (object->type != colourMapType)
            continue;
        const auto it = object->params.find(QStringLiteral("Default"));
        // The first map marked true ends the search, so further marked ones have no effect.
        // Without a "Default" parameter a map can only be the fallback.
        if (it != object->params.end() && isTrue(it->second.value))
            return object->name;
        if (first.isEmpty())
            first = object->name;
    }
    // Empty when the tree has no colour map.
    return first;
}

// The first object of that name in path order, at any depth.
const EngineObject* QueryAnswerer::findByName(const QString& name) const
{
    for (const auto& [path, object] : m_model.tree().objectsByPath()) {
        // The parent test leaves out an object at the top of the tree, so its name cannot be asked
        // for this way.
        if (object->parent && object->name == name)
            return object;
    }
    return nullptr;
}

} // namespace zel::engine
