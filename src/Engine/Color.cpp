/*
 * Converts between colour text and four float channels, where 1 stands for a byte of 255. Parsing
 * tries the fixed names first, then the hex forms, and gives nothing for other text; formatting
 * goes the other way and writes alpha too.
 */
#include "Engine/Color.h"

#include <cmath>
#include <cstdio>

#include "Platform/Aes.h"

namespace engine {

std::optional<Color> ColorByName(std::string_view name) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},
        {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
        {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
        // A lighter blue than pure #0000FF, which is hard to read on the game's dark screens.
        {"blue", {74 / 255.f, 144 / 255.f, 1, 1}},
        {"orange", {1, 165 / 255.f, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"yellow", {1, 235 / 255.f, 4 / 255.f, 1}},
        {"black", {0, 0, 0, 1}},
        {"clear", {0, 0, 0, 0}},
    };
    // The match is exact, so "White" is not found.
    for (const Named& n : kNames)
        if (n.name == name) return n.color;
    if (name.size() == 7 || name.size() == 9) {
        if (name[0] != '#') return std::nullopt;
        float parts[4] = {1, 1, 1, 1};
        // Seven characters give three passes, so alpha keeps its preset 1; nine give a fourth pass
        // that reads alpha.
        for (std::size_t i = 0; i * 2 + 1 < name.size(); ++i) {
            const int hi = platform::HexDigitValue(name[1 + i * 2]);
            const int lo = platform::HexDigitValue(name[2 + i * 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            parts[i] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    return std::nullopt;
}

std::string ColorToText(const Color& color) {
    // Clamping first keeps the result within two hex digits; fmax turns NaN into 0. For example,
    // 0.5 gives 127.5, which rounds to 128, written as 80.
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f));
    };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                  byte(color.a));
    return buffer;
}

}  // namespace engine
