#pragma once
// The game's one float-to-int conversion: toward zero, as every rule of the game takes its whole
// numbers. A value that is not a number counts as 0 and one beyond the int range as the nearest end,
// where a plain cast would be undefined (a console call can ask for a coin drop at level 300).
#include <cmath>
#include <limits>

namespace engine {

inline int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace engine
