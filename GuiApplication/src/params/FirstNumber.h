#pragma once

#include <QString>

// The first number of a float row's value: the value itself when it is one
// number, else the first of its numbers with units, not converted; 0 for
// anything else (an expression, a host parameter name). Read whatever the locale.
float firstFloatOf(const QString& value);
double firstDoubleOf(const QString& value);
