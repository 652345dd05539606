#include "DemoReferenceRewriter.h"

#include <zel/ExpressionTokens.h>
#include <zel/KSLValueRefusal.h>

#include <QStringList>

#include <utility>

namespace {

// The type whose objects other values name with an axis letter appended.
const char* const c_frameType = "COORDINATE FRAME";

// The objects whose every parameter is a named expression.
const char* const c_expressionsType = "EXPRESSIONS";

enum class VariableValue { None, Name, NameList, Ranges, Expression };

// How a parameter names variables, as the demo's rows and model write it:
// one name; names joined by ","; "name:boundary values:min:max" entries
// joined by ","; an expression.
VariableValue variableValueOf(const zel::KSLPath& holder, const QString& parameter)
{
    if (holder.getLastType() == c_expressionsType || parameter == QLatin1String("Expression"))
        return VariableValue::Expression;
    if (parameter == QLatin1String("Variable") || parameter == QLatin1String("Colour Variable"))
        return VariableValue::Name;
    if (parameter == QLatin1String("Overlay Variables"))
        return VariableValue::NameList;
    if (parameter == QLatin1String("Local Variable Ranges"))
        return VariableValue::Ranges;
    return VariableValue::None;
}

// The axis editor reads any letter case.
bool isAxisLetter(QChar letter)
{
    const QChar upper = letter.toUpper();
    return upper == QLatin1Char('X') || upper == QLatin1Char('Y') || upper == QLatin1Char('Z');
}

// Where a word of an expression names name, as the expression editor reads a
// word: the whole word, or the part before a "_" suffix, or one of that
// part's components between dots; -1 when it does not.
int nameInWord(const QString& word, const QString& name)
{
    if (word == name)
        return 0;
    const int underscore = word.indexOf(QLatin1Char('_'));
    const QString head = underscore >= 0 ? word.left(underscore) : word;
    int start = 0;
    for (const QString& component : head.split(QLatin1Char('.'))) {
        if (component.trimmed() == name)
            return start + component.indexOf(name);
        start += component.size() + 1;
    }
    return -1;
}

} // namespace

DemoReferenceRewriter::DemoReferenceRewriter(const zel::KSLPath& before, const zel::KSLPath& after, bool variable)
    : m_fromPath(QString::fromStdString(before.getFullPath()))
    , m_toPath(QString::fromStdString(after.getFullPath()))
    , m_fromName(QString::fromStdString(before.getLastName()))
    , m_toName(QString::fromStdString(after.getLastName()))
    , m_frame(before.getLastType() == c_frameType)
    , m_variable(variable)
{
}

std::optional<QString> DemoReferenceRewriter::renamedValue(const zel::KSLPath& holder, const QString& parameter,
                                                           const QString& value) const
{
    const QString renamed = renamedPathOrAxis(value);
    if (renamed != value || !m_variable)
        return renamed;
    return renamedVariable(holder, parameter, value);
}

QString DemoReferenceRewriter::renamedPathOrAxis(const QString& value) const
{
    if (value.startsWith(m_fromPath)
        && (value.size() == m_fromPath.size() || value.at(m_fromPath.size()) == QLatin1Char('/')))
        return m_toPath + value.mid(m_fromPath.size());
    if (m_frame && value.size() == m_fromName.size() + 2 && value.startsWith(m_fromName)
        && value.at(m_fromName.size()) == QLatin1Char('_') && isAxisLetter(value.back()))
        return m_toName + value.right(2);
    return value;
}

// Only a value that holds the old name is read any further.
std::optional<QString> DemoReferenceRewriter::renamedVariable(const zel::KSLPath& holder, const QString& parameter,
                                                              const QString& value) const
{
    if (!value.contains(m_fromName))
        return value;
    switch (variableValueOf(holder, parameter)) {
    case VariableValue::None:
        break;
    case VariableValue::Name:
        return value.trimmed() == m_fromName ? m_toName : value;
    case VariableValue::NameList:
        return renamedInList(value, false);
    case VariableValue::Ranges:
        return renamedInList(value, true);
    case VariableValue::Expression:
        return renamedInExpression(value);
    }
    return value;
}

// Each entry's name is the entry, or for ranges the entry up to its first ":".
// The entries stay as written, blanks included; they are the items of the
// list the rewritten value is made as, which refuses a new name it cannot
// carry as one item.
std::optional<QString> DemoReferenceRewriter::renamedInList(const QString& value, bool ranges) const
{
    QStringList entries = value.split(QLatin1Char(zel::KSLList::c_separator));
    bool named = false;
    for (QString& entry : entries) {
        const int colon = ranges ? entry.indexOf(QLatin1Char(':')) : -1;
        const QString name = colon >= 0 ? entry.left(colon) : entry;
        if (name.trimmed() != m_fromName)
            continue;
        entry.replace(name.indexOf(m_fromName), m_fromName.size(), m_toName);
        named = true;
    }
    if (!named)
        return value;
    if (ranges && m_toName.contains(QLatin1Char(':')))
        return std::nullopt; // it would end the range's name
    const auto list = zel::makeKSLList(entries, QStringLiteral("renamed entry"));
    if (!list)
        return std::nullopt;
    return zel::qCompactText(*list);
}

// The words outside units ("[K]") and locations (after "@") name variables.
std::optional<QString> DemoReferenceRewriter::renamedInExpression(const QString& value) const
{
    QString renamed;
    bool named = false;
    bool inUnits = false;
    bool afterAt = false;
    for (const QString& part : ExpressionTokens::splitAtOperators(value)) {
        if (ExpressionTokens::holdsOperator(part)) {
            if (part.endsWith(QLatin1Char('[')))
                inUnits = true;
            else if (part.startsWith(QLatin1Char(']')))
                inUnits = false;
            afterAt = part.endsWith(QLatin1Char('@'));
            renamed += part;
            continue;
        }
        const bool location = std::exchange(afterAt, false);
        const QString word = part.trimmed();
        const int at = inUnits || location ? -1 : nameInWord(word, m_fromName);
        if (at < 0) {
            renamed += part;
            continue;
        }
        const int start = part.indexOf(word) + at;
        renamed += part.left(start) + m_toName + part.mid(start + m_fromName.size());
        named = true;
    }
    if (named && ExpressionTokens::holdsOperator(m_toName))
        return std::nullopt;
    return named ? renamed : value;
}
