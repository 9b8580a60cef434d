#pragma once
// Colours and rectangles of the control tree. Rectangles are in canvas units (the layout's design
// canvas, 720 x 1280 portrait), relative to the parent control, origin at the top left.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
}  // namespace colors

// The rich-text colour names (white, grey, blue, orange, red) and a few more for layouts, or
// "#RRGGBB" / "#RRGGBBAA". Nothing for an unknown name.
std::optional<Color> ColorByName(std::string_view name);
std::string ColorToText(const Color& color);  // "#RRGGBBAA"

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
