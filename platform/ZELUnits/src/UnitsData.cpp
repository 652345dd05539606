/*
 * Holds the constant tables behind unit parsing and conversion, each built on first use and
 * unchanged afterwards. Symbols carry a factor, an offset and a dimension; quantity types and unit
 * systems refer to units by text, which has to parse with those symbols. The quantity type table
 * and each system's unit list are tied together by position alone, so an entry added, removed or
 * moved in one needs the same change in the others. Base names are likewise tied to the QUANTITY
 * order that dim() uses.
 */
#include "UnitsData.h"

#include <cmath>
#include <unordered_map>

namespace zel::units::data {

namespace {

using UnitDimensions::Dimension;

// Dimension from exponents in QUANTITY order:
// mass, length, time, temperature, angle, amount, light, current, solid angle, money.
constexpr Dimension dim(int m, int l, int t, int k = 0, int a = 0, int n = 0, int cd = 0, int i = 0,
                        int sr = 0, int money = 0)
{
    // Dimension is filled by position, so two swapped arguments still compile but give another
    // quantity. Trailing zeros can be left out: dim(1, 1, -2) is mass times length over time
    // squared, a force.
    return Dimension{m, l, t, k, a, n, cd, i, sr, money};
}

const Dimension kNone = dim(0, 0, 0);
const Dimension kMass = dim(1, 0, 0);
const Dimension kLength = dim(0, 1, 0);
const Dimension kTime = dim(0, 0, 1);
const Dimension kTemperature = dim(0, 0, 0, 1);
const Dimension kAngle = dim(0, 0, 0, 0, 1);
const Dimension kAmount = dim(0, 0, 0, 0, 0, 1);
const Dimension kLight = dim(0, 0, 0, 0, 0, 0, 1);
const Dimension kCurrent = dim(0, 0, 0, 0, 0, 0, 0, 1);
const Dimension kSolidAngle = dim(0, 0, 0, 0, 0, 0, 0, 0, 1);
const Dimension kMoney = dim(0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
const Dimension kVolume = dim(0, 3, 0);
const Dimension kForce = dim(1, 1, -2);
const Dimension kPressure = dim(1, -1, -2);
// Force times length: (1, 1, -2) plus (0, 1, 0) gives (1, 2, -2). Power divides by time once more,
// which makes the last exponent -3.
const Dimension kEnergy = dim(1, 2, -2);
const Dimension kPower = dim(1, 2, -3);

const double kPi = std::acos(-1.0);

} // namespace

const std::vector<UnitSymbol>& symbols()
{
    // Columns are symbol, factor, offset and dimension. A value times its factor is in default
    // base units, so 1 "km" is 1000 m. Only "C" and "F" need an offset, added after the factor: 32
    // "F" is 17.778 + 255.372 = 273.15 K. Symbols are case-sensitive and must not contain a blank
    // or "^", which the text parser uses as separators.
    static const std::vector<UnitSymbol> table = {
        {"kg", 1.0, 0.0, kMass},           {"g", 1e-3, 0.0, kMass},
        {"tonne", 1e3, 0.0, kMass},        {"lb", 0.45359237, 0.0, kMass},
        {"m", 1.0, 0.0, kLength},          {"cm", 1e-2, 0.0, kLength},
        {"mm", 1e-3, 0.0, kLength},        {"micron", 1e-6, 0.0, kLength},
        {"km", 1e3, 0.0, kLength},         {"in", 0.0254, 0.0, kLength},
        {"ft", 0.3048, 0.0, kLength},      {"yd", 0.9144, 0.0, kLength},
        {"mile", 1609.344, 0.0, kLength},  {"s", 1.0, 0.0, kTime},
        {"ms", 1e-3, 0.0, kTime},          {"min", 60.0, 0.0, kTime},
        {"hr", 3600.0, 0.0, kTime},        {"K", 1.0, 0.0, kTemperature},
        {"C", 1.0, 273.15, kTemperature},  {"F", 5.0 / 9.0, 459.67 * 5.0 / 9.0, kTemperature},
        {"R", 5.0 / 9.0, 0.0, kTemperature},
        {"radian", 1.0, 0.0, kAngle},      {"degree", kPi / 180.0, 0.0, kAngle},
        {"rev", 2.0 * kPi, 0.0, kAngle},   {"sr", 1.0, 0.0, kSolidAngle},
        {"mol", 1.0, 0.0, kAmount},        {"kmol", 1e3, 0.0, kAmount},
        {"A", 1.0, 0.0, kCurrent},         {"mA", 1e-3, 0.0, kCurrent},
        {"cd", 1.0, 0.0, kLight},          {"USD", 1.0, 0.0, kMoney},
        {"l", 1e-3, 0.0, kVolume},         {"N", 1.0, 0.0, kForce},
        {"kN", 1e3, 0.0, kForce},          {"dyne", 1e-5, 0.0, kForce},
        {"lbf", 4.4482216152605, 0.0, kForce},
        {"Pa", 1.0, 0.0, kPressure},       {"kPa", 1e3, 0.0, kPressure},
        {"MPa", 1e6, 0.0, kPressure},      {"bar", 1e5, 0.0, kPressure},
        {"atm", 101325.0, 0.0, kPressure}, {"psi", 6894.757293168, 0.0, kPressure},
        {"J", 1.0, 0.0, kEnergy},          {"kJ", 1e3, 0.0, kEnergy},
        {"erg", 1e-7, 0.0, kEnergy},       {"BTU", 1055.05585262, 0.0, kEnergy},
        {"W", 1.0, 0.0, kPower},           {"kW", 1e3, 0.0, kPower},
        {"hp", 745.69987158227, 0.0, kPower},
    };
    return table;
}

const UnitSymbol* findSymbol(const std::string& symbol)
{
    // The map stores pointers into the vector of symbols(). They stay valid because that vector is
    // static and const, so its elements do not move. Callers may keep the returned pointer for the
    // same reason.
    static const std::unordered_map<std::string, const UnitSymbol*> index = [] {
        std::unordered_map<std::string, const UnitSymbol*> map;
        // emplace() ignores a key that is already there, so if a symbol were listed twice the
        // earlier row would win.
        for (const UnitSymbol& entry : symbols())
            map.emplace(entry.symbol, &entry);
        return map;
    }();
    const auto found = index.find(symbol);
    return found == index.end() ? nullptr : found->second;
}

// One quantity type per dimension, so that units lead back to one quantity.
const std::vector<QuantityType>& quantityTypes()
{
    // The position of a row is the index that UnitSystemTypes::quantityIndex() returns. The
    // dimension is written separately from the unit texts, and the two have to agree: "J kg^-1
    // K^-1" is (1, 2, -2) less one mass and one temperature, hence dim(0, 2, -2, -1).
    static const std::vector<QuantityType> table = {
        {"Dimensionless", kNone, {}},
        {"Length", kLength, {"m", "cm", "mm", "micron", "km", "in", "ft", "yd", "mile"}},
        {"Mass", kMass, {"kg", "g", "tonne", "lb"}},
        {"Time", kTime, {"s", "ms", "min", "hr"}},
        {"Temperature", kTemperature, {"K", "C", "F", "R"}},
        {"Angle", kAngle, {"radian", "degree", "rev"}},
        {"Solid Angle", kSolidAngle, {"sr"}},
        {"Chemical Amount", kAmount, {"mol", "kmol"}},
        {"Current", kCurrent, {"A", "mA"}},
        {"Light", kLight, {"cd"}},
        {"Money", kMoney, {"USD"}},
        {"Area", dim(0, 2, 0), {"m^2", "cm^2", "mm^2", "in^2", "ft^2"}},
        {"Volume", kVolume, {"m^3", "l", "cm^3", "ft^3"}},
        {"Velocity", dim(0, 1, -1), {"m s^-1", "cm s^-1", "km hr^-1", "ft s^-1", "mile hr^-1"}},
        {"Acceleration", dim(0, 1, -2), {"m s^-2", "cm s^-2", "ft s^-2"}},
        {"Density", dim(1, -3, 0), {"kg m^-3", "g cm^-3", "lb ft^-3"}},
        {"Force", kForce, {"N", "kN", "dyne", "lbf"}},
        {"Pressure", kPressure, {"Pa", "kPa", "MPa", "bar", "atm", "psi", "dyne cm^-2"}},
        {"Energy", kEnergy, {"J", "kJ", "erg", "BTU"}},
        {"Power", kPower, {"W", "kW", "hp", "erg s^-1"}},
        {"Mass Flow Rate", dim(1, 0, -1), {"kg s^-1", "g s^-1", "lb s^-1"}},
        {"Angular Velocity", dim(0, 0, -1, 0, 1), {"radian s^-1", "rev min^-1", "degree s^-1"}},
        {"Specific Heat", dim(0, 2, -2, -1), {"J kg^-1 K^-1", "erg g^-1 K^-1", "BTU lb^-1 F^-1"}},
    };
    return table;
}

const std::vector<SystemTable>& builtInSystems()
{
    // Each list runs parallel to quantityTypes(), starting with the empty text for
    // "Dimensionless". In a compound text "F" acts as a step without offset, so "BTU lb^-1 F^-1"
    // is 1055.056 / 0.45359237 / (5/9), about 4186.8 J kg^-1 K^-1.
    static const std::vector<SystemTable> table = {
        {"SI",
         {"", "m", "kg", "s", "K", "radian", "sr", "mol", "A", "cd", "USD", "m^2", "m^3", "m s^-1",
          "m s^-2", "kg m^-3", "N", "Pa", "J", "W", "kg s^-1", "radian s^-1", "J kg^-1 K^-1"}},
        {"CGS",
         {"", "cm", "g", "s", "K", "radian", "sr", "mol", "A", "cd", "USD", "cm^2", "cm^3",
          "cm s^-1", "cm s^-2", "g cm^-3", "dyne", "dyne cm^-2", "erg", "erg s^-1", "g s^-1",
          "radian s^-1", "erg g^-1 K^-1"}},
        {"US Customary",
         {"", "ft", "lb", "s", "F", "degree", "sr", "mol", "A", "cd", "USD", "ft^2", "ft^3",
          "ft s^-1", "ft s^-2", "lb ft^-3", "lbf", "psi", "BTU", "hp", "lb s^-1", "rev min^-1",
          "BTU lb^-1 F^-1"}},
    };
    return table;
}

const char* defaultBaseName(UnitDimensions::QUANTITY quantity)
{
    // In QUANTITY order, the same as the arguments of dim(). Each name is a symbol with factor 1
    // and offset 0, which makes these the units that all factors refer to.
    static const char* const names[UnitDimensions::NUM_QUANTITIES] = {
        "kg", "m", "s", "K", "radian", "mol", "cd", "A", "sr", "USD"};
    // The index is not checked here, so the caller must pass a value from 0 up to, but not
    // including, NUM_QUANTITIES.
    return names[quantity];
}

} // namespace zel::units::data
