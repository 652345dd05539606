/*
 * Cuts expression text into operand and operator parts at runs of operator characters, or strips
 * those characters. The regular expression and the string in holdsOperator list the same
 * characters, so a change to one needs the same change in the other.
 */
#include <zel/ExpressionTokens.h>

#include <QRegularExpression>

namespace ExpressionTokens {

namespace {

const QRegularExpression& operatorPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[+\\-\\*/<>|&=\\$@()\\[\\]\\^,]+"));
    return pattern;
}

} // namespace

bool holdsOperator(const QString& text)
{
    static const QString operators = QStringLiteral("+-*/<>|&=$@()[]^,");
    for (const QChar c : text) {
        if (operators.contains(c))
            return true;
    }
    return false;
}

// "a*(b" gives "a", "*(" and "b". Text that starts with an operator gives an empty first part,
// while an operator at the end adds no empty part after it.
std::vector<QString> splitAtOperators(const QString& text)
{
    std::vector<QString> parts;
    int position = 0;
    QRegularExpressionMatchIterator runs = operatorPattern().globalMatch(text);
    if (!runs.hasNext())
        return {text};
    while (runs.hasNext()) {
        const QRegularExpressionMatch run = runs.next();
        parts.push_back(text.mid(position, run.capturedStart() - position));
        parts.push_back(run.captured());
        position = run.capturedEnd();
    }
    if (position < text.size())
        parts.push_back(text.mid(position));
    return parts;
}

QString withoutOperators(const QString& text)
{
    if (!holdsOperator(text))
        return text;
    QString bare = text;
    return bare.remove(operatorPattern());
}

} // namespace ExpressionTokens
