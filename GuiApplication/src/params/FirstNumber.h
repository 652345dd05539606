#pragma once

#include <QString>

#include <string>

// The first number of a float row's value: the value itself when it is one
// number, else the first of its numbers with units, not converted; 0 for
// anything else (an expression, a host parameter name). Read whatever the locale.
float firstFloatOf(const QString& value);
double firstDoubleOf(const QString& value);

// splitValuesAndUnits reading doubles: the numbers joined with "," and their
// common units; false, with both outputs empty, when the text is not such a list.
bool splitDoubleValuesAndUnits(const std::string& text, std::string& values, std::string& units);
