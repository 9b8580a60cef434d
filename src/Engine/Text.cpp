#include "Engine/Text.h"

#include <cmath>
#include <cstdio>

#include <fmt/args.h>
#include <fmt/format.h>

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

namespace detail {

bool IsPlainPattern(std::string_view pattern, std::size_t count) {
    const std::size_t size = pattern.size();
    for (std::size_t at = 0; at < size; ++at) {
        const char c = pattern[at];
        if (c != '{' && c != '}') continue;
        if (at + 1 < size && pattern[at + 1] == c) {
            ++at;
            continue;
        }
        if (c == '}') return false;
        // Digits without a leading zero (fmt's reading of "{01}" is fmt's to give), below the count.
        std::size_t end = at + 1;
        if (end >= size || pattern[end] < '0' || pattern[end] > '9') return false;
        if (pattern[end] == '0' && end + 1 < size && pattern[end + 1] != '}') return false;
        std::size_t index = 0;
        for (; end < size && pattern[end] >= '0' && pattern[end] <= '9'; ++end) {
            index = index * 10 + static_cast<std::size_t>(pattern[end] - '0');
            if (index >= count) return false;
        }
        if (end >= size || pattern[end] != '}') return false;
        at = end;
    }
    return true;
}

std::string FormatByFmt(std::string_view pattern, std::initializer_list<std::string_view> texts) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    store.reserve(texts.size(), 0);
    for (std::string_view text : texts)
        store.push_back(text);
    return fmt::vformat(pattern, store);
}

}  // namespace detail

std::string FormatTexts(std::string_view pattern, std::initializer_list<std::string_view> texts) {
    if (!detail::IsPlainPattern(pattern, texts.size())) return detail::FormatByFmt(pattern, texts);
    std::size_t size = pattern.size();
    for (std::string_view text : texts)
        size += text.size();
    std::string filled;
    filled.reserve(size);
    auto append = [&filled](std::string_view piece) { filled.append(piece); };
    detail::AppendPlain(append, pattern, texts);
    return filled;
}

}  // namespace engine
