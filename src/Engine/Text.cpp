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

int SplitPlain(std::string_view pattern, std::initializer_list<std::string_view> texts,
               std::string_view* pieces) {
    int count = 0;
    const bool plain = ScanPlain(pattern, texts, [&](std::string_view piece) {
        if (count == static_cast<int>(kMostPieces)) return false;
        pieces[count++] = piece;
        return true;
    });
    return plain ? count : -1;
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
    std::string filled;
    std::string_view pieces[detail::kMostPieces];
    if (const int count = detail::SplitPlain(pattern, texts, pieces); count >= 0) {
        std::size_t size = 0;
        for (int i = 0; i < count; ++i)
            size += pieces[i].size();
        filled.reserve(size);
        for (int i = 0; i < count; ++i)
            filled.append(pieces[i]);
        return filled;
    }
    auto append = [&filled](std::string_view piece) { filled.append(piece); };
    detail::AppendFormatted(append, pattern, texts);
    return filled;
}

}  // namespace engine
