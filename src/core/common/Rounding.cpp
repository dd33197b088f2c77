/*
 * Rounds half to even on the scaled value, treating a fraction within a relative tolerance of one
 * half as an exact tie.
 */
#include "core/common/Rounding.h"

#include <cmath>

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double floorPart = std::floor(scaled);
    const double fraction = scaled - floorPart;
    // For example, 1.005 scales to just under 100.5; that is within tolerance, so it counts as a
    // tie, goes to even 100, and gives 1.00.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    double result;
    if (std::fabs(fraction - 0.5) <= tolerance)
        result = std::fmod(floorPart, 2.0) == 0.0 ? floorPart : floorPart + 1.0;
    else
        result = std::round(scaled);
    return result / scale + 0.0; // + 0.0 turns -0 into 0
}
