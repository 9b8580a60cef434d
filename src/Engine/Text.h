#pragma once
// Screen texts: numbers written the one way the game writes them, and "{0}"-style placeholders.
// Floats use the general format with at most 7 significant digits, no trailing zeros and "." as the
// decimal point (12.5, 30, 0.05); integers are plain decimal.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/args.h>
#include <fmt/format.h>

namespace engine {

std::string FormatNumber(float value);
std::string FormatNumber(double value);

template <std::integral T>
std::string FormatNumber(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else {
        return std::to_string(value);
    }
}

namespace detail {
inline std::string ToText(std::string_view s) {
    return std::string(s);
}
inline std::string ToText(const char* s) {
    return std::string(s);
}
inline std::string ToText(const std::string& s) {
    return s;
}
template <class T>
requires std::is_arithmetic_v<T> std::string ToText(T value) {
    return FormatNumber(value);
}
}  // namespace detail

// Fills "{0}", "{1}", … in `pattern`; each argument is first written as text by the rules above.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    (store.push_back(detail::ToText(args)), ...);
    return fmt::vformat(pattern, store);
}

}  // namespace engine
