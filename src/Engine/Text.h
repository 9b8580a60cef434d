#pragma once
// Screen texts: numbers written the one way the game writes them, and "{0}"-style placeholders.
// Floats use the general format with at most 7 significant digits, no trailing zeros and "." as the
// decimal point (12.5, 30, 0.05); integers are plain decimal.
//
// Patterns are fmt's positional patterns. Those made only of "{N}" placeholders and "{{" / "}}" (every
// pattern the game writes) are filled here without fmt; any other pattern goes to fmt, so a width or
// a precision means what fmt says and a bad pattern fails with fmt's own error (fmt::format_error, a
// std::runtime_error), raised before anything is written.
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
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

// The one reading of a plain pattern: nothing but "{N}" placeholders with N below the count of texts
// (digits without a leading zero: fmt's reading of "{01}" is fmt's to give), "{{" and "}}". Hands
// `piece` (which returns whether to go on) each piece of the filled text that is not empty, in order;
// false when the pattern is not plain or `piece` stopped.
template <class Piece>
bool ScanPlain(std::string_view pattern, std::span<const std::string_view> texts, Piece&& piece) {
    const std::size_t size = pattern.size();
    const char* const text = pattern.data();
    const auto give = [&piece](std::string_view part) { return part.empty() || piece(part); };
    std::size_t from = 0;
    for (std::size_t at = 0; at < size; ++at) {
        const char c = text[at];
        if (c != '{' && c != '}') continue;
        if (!give(pattern.substr(from, at - from))) return false;
        if (at + 1 < size && text[at + 1] == c) {  // "{{" or "}}"
            if (!give(pattern.substr(at, 1))) return false;
            from = ++at + 1;
            continue;
        }
        if (c == '}') return false;
        std::size_t end = at + 1;
        if (end >= size || text[end] < '0' || text[end] > '9') return false;
        if (text[end] == '0' && end + 1 < size && text[end + 1] != '}') return false;
        std::size_t index = 0;
        for (; end < size && text[end] >= '0' && text[end] <= '9'; ++end) {
            index = index * 10 + static_cast<std::size_t>(text[end] - '0');
            if (index >= texts.size()) return false;
        }
        if (end >= size || text[end] != '}') return false;
        if (!give(texts[index])) return false;
        at = end;
        from = end + 1;
    }
    return give(pattern.substr(from));
}

// A plain pattern split into the pieces of its filled text, in one pass: their count, or -1 when the
// pattern is not plain or has more than kMostPieces of them.
inline constexpr std::size_t kMostPieces = 24;
int SplitPlain(std::string_view pattern, std::initializer_list<std::string_view> texts,
               std::string_view* pieces);
// The pattern filled by fmt, or fmt's error for it.
std::string FormatByFmt(std::string_view pattern, std::initializer_list<std::string_view> texts);

template <class Append>
void AppendFormatted(Append& append, std::string_view pattern,
                     std::initializer_list<std::string_view> texts) {
    std::string_view pieces[kMostPieces];
    if (const int count = SplitPlain(pattern, texts, pieces); count >= 0) {
        for (int i = 0; i < count; ++i)
            append(pieces[i]);
        return;
    }
    // A plain pattern of many pieces is read once to know it is plain, then once to fill it: nothing
    // is appended from a pattern that turns out to be bad.
    if (ScanPlain(pattern, texts, [](std::string_view) { return true; })) {
        ScanPlain(pattern, texts, [&append](std::string_view piece) {
            append(piece);
            return true;
        });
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
