#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <string>

// Value texts of the float editor stacks: one number or a list of numbers in
// which every item carries the same units ("1 [m], 2 [m]"; "1, 2" without
// units). Unlike the unit service's value texts, one units part for a whole
// list ("1, 2 [m]") is refused. Numbers are read and written independently of
// the locale.

// Splits the text into its numbers joined with "," and the common units.
// False, with both outputs empty, when the text is not such a list.
ZELGUIAPPLICATION_EXPORT bool splitValuesAndUnits(const std::string& text, std::string& values,
                                                  std::string& units);

// The numbers converted from units into the preferred units of the quantity
// type. False, and the outputs untouched, for the type "Expression", a text
// that is no list of numbers, or a conversion that fails.
ZELGUIAPPLICATION_EXPORT bool convertValuesToPreferredUnits(const std::string& quantityType,
                                                            const std::string& values,
                                                            const std::string& units,
                                                            std::string& outValues,
                                                            std::string& outUnits);

// Each number followed by " [units]", the items of a list joined with ", ".
// Blank values give the empty text; false when an item is not a number or
// the units hold what the list cannot carry in an item (its "," or a control
// character).
ZELGUIAPPLICATION_EXPORT bool addUnitsToValues(const std::string& values, const std::string& units,
                                               std::string& out);
