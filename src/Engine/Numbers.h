#pragma once
// The game's one float-to-int conversion: toward zero, as every rule of the game takes its whole
// numbers. A value that is not a number counts as 0 and one beyond the int range as the nearest end,
// where a plain cast would be undefined (a console call can ask for a coin drop at level 300).
// Sums and products of the game's counters stop at the ends of int the same way: the save file holds
// 32-bit integers, and a total that wrapped would turn a rich hero's coins negative.
#include <cmath>
#include <limits>

namespace engine {

inline int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int SaturatingMul(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace engine
