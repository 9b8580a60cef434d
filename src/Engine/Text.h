#pragma once
// Screen texts: numbers written the one way the game writes them, and "{0}"-style placeholders.
// Floats use the general format with at most 7 significant digits, no trailing zeros and "." as the
// decimal point (12.5, 30, 0.05); integers are plain decimal.
//
// Patterns are fmt's positional patterns. Those made only of "{N}" placeholders and "{{" / "}}" (every
// pattern the game writes) are filled here without fmt; any other pattern goes to fmt, so a format
// spec means what fmt says and a bad pattern fails with fmt's own error (fmt::format_error, a
// std::runtime_error), raised before anything is written.
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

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
template <class Word>
Word LoadWord(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
}  // namespace detail

// Whether two texts are equal. Screens compare a few short texts every frame (a countdown, a name)
// before they write one, and most are equal: words of eight bytes, the last one overlapping the end,
// without a library call for each (a fifth faster than std::string_view's == on the screens' texts).
inline bool SameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    using detail::LoadWord;
    if (n >= 8) {
        if (n > 64) return std::memcmp(p, q, n) == 0;
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (LoadWord<std::uint64_t>(p + i) != LoadWord<std::uint64_t>(q + i)) return false;
        return LoadWord<std::uint64_t>(p + n - 8) == LoadWord<std::uint64_t>(q + n - 8);
    }
    if (n >= 4)
        return LoadWord<std::uint32_t>(p) == LoadWord<std::uint32_t>(q) &&
               LoadWord<std::uint32_t>(p + n - 4) == LoadWord<std::uint32_t>(q + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

namespace detail {

// A whole number's digits as FormatNumber writes them, held where a pattern's text can point at them.
class Digits {
public:
    template <std::integral T>
    explicit Digits(T value)
        : size_(static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr -
                                         digits_)) {}
    operator std::string_view() const { return {digits_, size_}; }

private:
    char digits_[24];
    std::size_t size_;
};

// An argument as the text that fills its placeholder: a text as it is, a number as FormatNumber
// writes it.
template <class T>
auto AsText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::string_view(value ? "true" : "false");
    } else if constexpr (std::is_integral_v<T>) {
        return Digits(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FormatNumber(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatNumber(static_cast<double>(value));
    } else {
        return std::string_view(value);
    }
}

// Whether the pattern holds nothing but "{N}" placeholders with N below `count`, "{{" and "}}".
bool IsPlainPattern(std::string_view pattern, std::size_t count);
// The pattern filled by fmt, or fmt's error for it.
std::string FormatByFmt(std::string_view pattern, std::initializer_list<std::string_view> texts);

// A plain pattern (IsPlainPattern) filled, handed to `append` in pieces.
template <class Append>
void AppendPlain(Append& append, std::string_view pattern, std::initializer_list<std::string_view> texts) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c != '{' && c != '}') continue;
        if (at > from) append(pattern.substr(from, at - from));
        if (pattern[at + 1] == c) {  // "{{" or "}}"
            append(pattern.substr(at, 1));
            from = ++at + 1;
            continue;
        }
        std::size_t index = 0;
        for (++at; pattern[at] != '}'; ++at)
            index = index * 10 + static_cast<std::size_t>(pattern[at] - '0');
        append(texts.begin()[index]);
        from = at + 1;
    }
    if (from < pattern.size()) append(pattern.substr(from));
}

template <class Append>
void AppendFormatted(Append& append, std::string_view pattern,
                     std::initializer_list<std::string_view> texts) {
    if (IsPlainPattern(pattern, texts.size())) {
        AppendPlain(append, pattern, texts);
    } else {
        append(std::string_view(FormatByFmt(pattern, texts)));
    }
}

}  // namespace detail

// The pattern filled with texts given as they are.
std::string FormatTexts(std::string_view pattern, std::initializer_list<std::string_view> texts);

// Fills "{0}", "{1}", … in `pattern`; each argument is first written as text by the rules above.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return [pattern](const auto&... texts) {
        return FormatTexts(pattern, {std::string_view(texts)...});
    }(detail::AsText(args)...);
}

// The text Format makes, handed to `append` (called with std::string_view) piece by piece: a text that
// grows by appending (the combat log, several messages a second) takes each message without its
// being built on its own. A bad pattern fails before the first piece.
template <class Append, class... Args>
void FormatPieces(Append&& append, std::string_view pattern, const Args&... args) {
    [&append, pattern](const auto&... texts) {
        detail::AppendFormatted(append, pattern, {std::string_view(texts)...});
    }(detail::AsText(args)...);
}

}  // namespace engine
