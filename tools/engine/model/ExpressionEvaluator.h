#pragma once

#include <QString>

namespace zel::engine {

// Evaluates plain arithmetic: numbers, + - * / ^, unary signs and parentheses.
class ExpressionEvaluator
{
public:
    // False with *error set when the text is not an expression or has no finite value.
    static bool evaluate(const QString& text, double* value, QString* error);
    // The value as the engine writes it (C locale, up to 15 significant digits).
    static QString format(double value);
};

} // namespace zel::engine
