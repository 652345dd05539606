#pragma once

#include <string>

// splitValuesAndUnits reading doubles: the numbers joined with "," and their
// common units; false, with both outputs empty, when the text is not such a list.
bool splitDoubleValuesAndUnits(const std::string& text, std::string& values, std::string& units);
