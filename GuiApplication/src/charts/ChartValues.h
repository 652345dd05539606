#pragma once

// Which values a chart can place on an axis, shared by curves and histograms.
#include <cmath>

namespace zel::charts {

// Single-precision values this close to the largest float, and positive
// infinity, mark a missing value.
inline constexpr double kMissingValue = 3.4028166607383557e38;

// Whether an axis can show the value: a finite number that is not missing,
// and on a logarithmic axis also above 0.
inline bool axisCanShow(double value, bool logarithmic)
{
    return std::isfinite(value) && value < kMissingValue && (!logarithmic || value > 0.0);
}

} // namespace zel::charts
