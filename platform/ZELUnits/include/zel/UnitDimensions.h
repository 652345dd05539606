#pragma once

#include <array>

namespace zel::UnitDimensions {

// The base quantities. Angle and solid angle count as base quantities here.
enum QUANTITY : int {
    MASS = 0,
    LENGTH = 1,
    TIME = 2,
    TEMPERATURE = 3,
    ANGLE = 4,
    CHEMICAL_AMOUNT = 5,
    LIGHT = 6,
    CURRENT = 7,
    SOLID_ANGLE = 8,
    MONEY = 9
};

constexpr int NUM_QUANTITIES = 10;

// Exponent of each base quantity, indexed by QUANTITY.
using Dimension = std::array<int, NUM_QUANTITIES>;

} // namespace zel::UnitDimensions
