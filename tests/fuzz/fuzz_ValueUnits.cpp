// Value texts with units and units texts. The library's reader of value texts
// and the units service's reader agree on every single value: both read it, or
// neither, with the same number and the same units.
#include "FuzzCheck.h"

#include "numeric/ValueUnitsText.h"

#include <zel/StringUtilities.h>
#include <zel/UnitsError.h>
#include <zel/UnitsText.h>

#include <cmath>

using namespace zel;

namespace {

// Texts both readers can take: sound UTF-8 without NUL, one number before the units.
bool comparable(const QString& text, const std::string& bytes)
{
    if (bytes.find('\0') != std::string::npos || text.toUtf8().toStdString() != bytes)
        return false;
    const int open = text.indexOf(QLatin1Char('['));
    return !text.left(open < 0 ? text.size() : open).contains(QLatin1Char(','));
}

void checkUnitsText(const std::string& units)
{
    try {
        const units::ParsedUnits parsed = units::parseUnitsText(units);
        FUZZ_CHECK(std::isfinite(parsed.factor) && parsed.factor != 0.0);
    } catch (const units::error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzzBytes(data, size);
    const QString text = fuzzText(data, size);
    checkUnitsText(bytes);

    const std::optional<ValueUnitsText> parsed = ValueUnitsText::parse(text);
    if (parsed) {
        FUZZ_CHECK(!parsed->values.empty());
        for (const float value : parsed->values)
            FUZZ_CHECK(std::isfinite(value));
        checkUnitsText(parsed->units.toStdString());
    }
    if (!comparable(text, bytes))
        return 0;

    std::string number;
    std::string units;
    const std::pair<float, bool> value = StringUtilities::valueAsFloat(bytes, number, units);
    FUZZ_CHECK(parsed.has_value() == value.second);
    if (!parsed)
        return 0;
    FUZZ_CHECK(parsed->values.size() == 1 && parsed->values[0] == value.first);
    const QString expectedUnits = QString::fromStdString(units);
    FUZZ_CHECK(parsed->units == expectedUnits
               || (parsed->units == QLatin1String("[]") && expectedUnits.isEmpty()));
    return 0;
}
