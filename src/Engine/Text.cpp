#include "Engine/Text.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also for -0, which no player wants to read
    // A whole number of at most seven digits is those digits in the general form. Lives and damage
    // are whole numbers, and a fight writes them every few frames.
    if (std::fabs(value) < 1e7) {
        const auto whole = static_cast<long long>(value);
        if (static_cast<double>(whole) == value) return std::to_string(whole);
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    std::string text(buffer);
    // The exponent form reads "1E-07", "1.677722E+07".
    if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

std::string FormatNumber(float value) {
    return FormatNumber(static_cast<double>(value));
}

}  // namespace engine
