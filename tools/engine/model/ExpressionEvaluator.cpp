/*
 * Evaluates an arithmetic text in one pass, without building a tree: each grammar rule is a method
 * that reads from m_pos and returns its value. The first failure sets m_error, which stops the
 * loops and lets the calls unwind, so the values returned after it mean nothing. run then checks
 * for leftover text and a finite result.
 */
#include "ExpressionEvaluator.h"

#include <QLocale>

#include <cmath>

namespace zel::engine {

namespace {

// Recursive descent over: sum = product (("+"|"-") product)*;
// product = unary (("*"|"/") unary)*; unary = ("+"|"-") unary | power;
// power = primary ("^" unary)?; primary = number | "(" sum ")". So -2^2 is -4.
class Parser
{
public:
    explicit Parser(const QString& text) : m_text(text) {}

    bool run(double* value, QString* error)
    {
        *value = sum();
        skipBlanks();
        // sum stops at the first thing it cannot use, so "1 2" is caught here as unexpected "2".
        if (m_error.isEmpty() && m_pos < m_text.size())
            m_error = QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_pos));
        // Division by zero is not tested where it happens; 1/0 gives infinity and ends up here.
        if (m_error.isEmpty() && !std::isfinite(*value))
            m_error = QStringLiteral("the value is not finite");
        *error = m_error;
        return m_error.isEmpty();
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool accept(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    double sum()
    {
        double v = product();
        // Looping, not recursing, makes equal operators group from the left: 8-3-2 is 3. Long
        // chains therefore add no depth.
        while (m_error.isEmpty()) {
            if (accept(QLatin1Char('+')))
                v += product();
            else if (accept(QLatin1Char('-')))
                v -= product();
            else
                break;
        }
        return v;
    }
    double product()
    {
        double v = unary();
        while (m_error.isEmpty()) {
            if (accept(QLatin1Char('*')))
                v *= unary();
            else if (accept(QLatin1Char('/')))
                v /= unary();
            else
                break;
        }
        return v;
    }
    double power()
    {
        const double base = primary();
        // The exponent is read by unary, so it may carry a sign and powers group from the right:
        // 2^-1 is 0.5 and 2^3^2 is 2^9, 512.
        if (m_error.isEmpty() && accept(QLatin1Char('^')))
            return std::pow(base, unary());
        return base;
    }
    // Every nesting, of signs, powers or parentheses, passes through here.
    double unary()
    {
        // Bounds the recursion so that a long row of signs or parentheses cannot exhaust the
        // stack. 199 minus signs before a 1 still pass; 200 need a 201st level and fail.
        if (m_depth == s_maxDepth) {
            m_error = QStringLiteral("nested deeper than %1 levels").arg(s_maxDepth);
            return 0;
        }
        ++m_depth;
        double v = 0;
        if (accept(QLatin1Char('-')))
            v = -unary();
        else if (accept(QLatin1Char('+')))
            v = unary();
        else
            v = power();
        --m_depth;
        return v;
    }
    double primary()
    {
        if (accept(QLatin1Char('('))) {
            const double v = sum();
            if (m_error.isEmpty() && !accept(QLatin1Char(')')))
                m_error = QStringLiteral("missing \")\"");
            return v;
        }
        return number();
    }
    double number()
    {
        skipBlanks();
        int end = m_pos;
        while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == QLatin1Char('.')))
            ++end;
        if (end < m_text.size() && end > m_pos && (m_text[end] == QLatin1Char('e') || m_text[end] == QLatin1Char('E'))) {
            int exp = end + 1;
            if (exp < m_text.size() && (m_text[exp] == QLatin1Char('+') || m_text[exp] == QLatin1Char('-')))
                ++exp;
            // The exponent is taken only if a digit follows. "2e+3" is 2000, while "2e" is read as
            // 2 and run reports the "e".
            if (exp < m_text.size() && m_text[exp].isDigit()) {
                end = exp;
                while (end < m_text.size() && m_text[end].isDigit())
                    ++end;
            }
        }
        bool ok = false;
        const double v = QLocale::c().toDouble(m_text.mid(m_pos, end - m_pos), &ok);
        if (!ok) {
            m_error = m_pos < m_text.size() ? QStringLiteral("expected a number at \"%1\"").arg(m_text.mid(m_pos))
                                            : QStringLiteral("expected a number at the end");
            return 0;
        }
        m_pos = end;
        return v;
    }

    static constexpr int s_maxDepth = 200;

    const QString m_text;
    int m_pos = 0;
    int m_depth = 0;
    QString m_error;
};

} // namespace

bool ExpressionEvaluator::evaluate(const QString& text, double* value, QString* error)
{
    return Parser(text).run(value, error);
}

QString ExpressionEvaluator::format(double value)
{
    // Fifteen digits hide binary rounding: 0.1+0.2 is written as 0.3.
    return QString::number(value, 'g', 15);
}

} // namespace zel::engine
