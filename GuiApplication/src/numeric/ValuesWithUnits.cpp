/*
 * Takes value lists such as "1 [m], 2 [m]" apart into bare numbers and one common unit, puts units
 * back on, and converts numbers to the preferred unit of a quantity type. Both split functions run
 * the same parser and differ only in their test for a single number. Converting and adding units
 * read with readNumbers and write with writeFloat, so their numbers pass through float, while
 * splitting hands on the text of each number. Results are joined by listText, and failure is
 * reported as false.
 */
#include <zel/ValuesWithUnits.h>

#include "numeric/DoubleValuesWithUnits.h"

#include <zel/Error.h>
#include <zel/GuiUnitSystemHandler.h>
#include <zel/KSLValue.h>
#include <zel/StringConversions.h>
#include <zel/StringUtilities.h>
#include <zel/UnitsConverter.h>

#include <QByteArray>

#include <iostream>
#include <locale>
#include <optional>
#include <sstream>
#include <vector>

namespace {

using zel::StringUtilities::removeWhitespace;
using zel::StringUtilities::simplifyWhitespace;

// The whole text read as one float, whatever the locale.
std::optional<float> readFloat(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0.0f;
    // Leading blanks are skipped by the stream, but anything left after the number refuses the
    // text: "1.5m" and "1.5 " both fail.
    if (!(in >> value) || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return value;
}

// The stream's default precision applies, so six significant digits survive: 1234567 becomes
// "1.23457e+06".
std::string writeFloat(float value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// The numbers of a comma-separated list; none when an item is not a number.
std::optional<std::vector<float>> readNumbers(const std::string& values)
{
    std::vector<float> numbers;
    for (const std::string& item : zel::StringUtilities::stringToVector(values, ',')) {
        const auto number = readFloat(item);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    // An empty result stands for a blank text only; a text with content that produced no items is
    // refused.
    if (numbers.empty() && !removeWhitespace(values).empty())
        return std::nullopt;
    return numbers;
}

// The items as a list's text, "1,2" or with blanks "1 [m], 2 [m]"; false
// when an item is one the list cannot carry.
bool listText(std::vector<std::string> items, bool compact, std::string& out)
{
    const auto list = zel::KSLList::make(std::move(items), "number");
    if (!list)
        return false;
    out = compact ? list->compactText() : list->text();
    return true;
}

// The common split: isNumber decides what one item's number may be.
bool splitNumbersAndUnits(const std::string& text, std::string& values, std::string& units,
                          bool (*isNumber)(const std::string&))
{
    // The outputs are emptied first and filled last, so both are empty after a failure. For the
    // same reason text must not be the same string as values or units.
    values.clear();
    units.clear();
    // The trailing comma is looked for in a copy without white space, so that "1, 2, " is refused
    // as well as "1,2,".
    const std::string cleaned = removeWhitespace(text);
    if (!cleaned.empty() && cleaned.back() == ',')
        return false;
    // The items are split before white space goes, so that the blanks between
    // unit symbols survive ("m s^-1" is not "ms^-1").
    std::vector<std::string> numbers;
    std::string reference;
    bool first = true;
    for (const std::string& item : zel::StringUtilities::stringToVector(text, ',')) {
        const auto open = item.find('[');
        const auto close = item.find(']');
        std::string number = item;
        std::string itemUnits;
        // An item has either no bracket or one pair in the right order that closes at its very
        // end: "1 [m" and "1 [m] x" are refused, and so is "1 [m]]", because the first "]" is not
        // the last character.
        if (open != std::string::npos || close != std::string::npos) {
            if (open == std::string::npos || close == std::string::npos || close < open
                || close != item.size() - 1)
                return false;
            itemUnits = simplifyWhitespace(item.substr(open + 1, close - open - 1));
            number = item.substr(0, open);
        }
        // The first item sets the units for the whole list, and having none counts as units too:
        // "1 [m], 2" fails because the empty text differs from "m".
        if (first)
            reference = itemUnits;
        else if (itemUnits != reference)
            return false;
        first = false;
        number = removeWhitespace(number);
        if (!isNumber(number))
            return false;
        numbers.push_back(number);
    }
    // For "1 [m], 2 [m]" this writes "1,2" to values, and units becomes "m" afterwards.
    if (!listText(std::move(numbers), true, values))
        return false;
    units = reference;
    return true;
}

bool readsAsFloat(const std::string& text)
{
    return readFloat(text).has_value();
}

// Accepts magnitudes that readsAsFloat refuses: 1e300 fits a double but overflows a float.
// QByteArray reads in the C locale, which matches the classic locale of readFloat.
bool readsAsDouble(const std::string& text)
{
    bool ok = false;
    QByteArray::fromStdString(text).toDouble(&ok);
    return ok;
}

} // namespace

bool splitValuesAndUnits(const std::string& text, std::string& values, std::string& units)
{
    return splitNumbersAndUnits(text, values, units, readsAsFloat);
}

bool splitDoubleValuesAndUnits(const std::string& text, std::string& values, std::string& units)
{
    return splitNumbersAndUnits(text, values, units, readsAsDouble);
}

// Converts all the numbers or none: one that cannot be read or converted ends the call with false.
// The outputs are written after the last conversion, so a false return leaves them as they were.
bool convertValuesToPreferredUnits(const std::string& quantityType, const std::string& values,
                                   const std::string& units, std::string& outValues, std::string& outUnits)
{
    // An expression is no quantity with a preferred unit, so the unit service is not asked about
    // it.
    if (quantityType == "Expression")
        return false;
    try {
        const std::string target = zel::MakeStdString(
            zel::GuiUnitSystemHandler::instance().getPreferredUnitFor(zel::MakeQString(quantityType)));
        const auto numbers = readNumbers(values);
        if (!numbers)
            return false;
        std::vector<std::string> converted;
        for (float number : *numbers) {
            float result = 0.0f;
            if (!zel::UnitsConverter::instance().convertUnits(units, target, number, result, true))
                return false;
            converted.push_back(writeFloat(result));
        }
        if (!listText(std::move(converted), true, outValues))
            return false;
        outUnits = target;
        return true;
    } catch (const zel::Error& error) {
        // The error ends here as a logged false, so callers handle a failed unit lookup just like
        // an unreadable number.
        std::cerr << "convertValuesToPreferredUnits - Exception Thrown: " << error.what() << std::endl;
        return false;
    }
}

bool addUnitsToValues(const std::string& values, const std::string& units, std::string& out)
{
    // A blank text is a success with an empty result, not a failure: there is nothing to put units
    // on.
    if (removeWhitespace(values).empty()) {
        out.clear();
        return true;
    }
    const auto numbers = readNumbers(values);
    if (!numbers)
        return false;
    // The units follow each number rather than the list as a whole: "1.50,2" with "m" gives "1.5
    // [m], 2 [m]", the numbers being rewritten by writeFloat.
    const std::string suffix = " [" + simplifyWhitespace(units) + "]";
    std::vector<std::string> items;
    for (float number : *numbers)
        items.push_back(writeFloat(number) + suffix);
    // Units holding the list's "," would make one item two.
    return listText(std::move(items), false, out);
}
