#pragma once
// Truncation toward zero of values that come from outside (a GPS receiver, a log file) into the
// integers the log and its exports store. Out of range values are held at the nearest end and NaN
// gives 0, where a plain conversion would be undefined.

#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}
