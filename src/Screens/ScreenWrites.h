#pragma once
// Writes that screens make every frame or fixed step: a control is touched only when what it shows
// changes, so a refresh that finds nothing new costs a comparison and allocates nothing; and the
// texts they fill from patterns, piece by piece, without building each message on its own.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Engine/Controls.h"

namespace screens {

namespace detail {
template <class Word>
Word LoadWord(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
}  // namespace detail

// Whether two texts are equal. Screens compare a few short texts every frame (a countdown, a name),
// and most are equal: words of eight bytes, the last one overlapping the end, without a library
// call for each.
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

// A whole number as engine::Format writes it (plain decimal), held where the call can point at it.
class NumberText {
public:
    explicit NumberText(long long value) {
        size_ =
            static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_);
    }
    std::string_view View() const { return {digits_, size_}; }

private:
    char digits_[24];
    std::size_t size_ = 0;
};

// `pattern` with each "{N}" as the Nth of `args` ("{{" and "}}" as single braces), the text
// engine::Format makes from the same texts, handed to `append` piece by piece: a message that goes
// straight into a growing text (the combat log, several a second) is never built on its own.
// Throws std::invalid_argument on a brace that opens no such placeholder.
template <class Append>
void AppendFilled(std::string_view pattern, std::initializer_list<std::string_view> args, Append&& append) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c != '{' && c != '}') continue;
        append(pattern.substr(from, at - from));
        if (at + 1 < pattern.size() && pattern[at + 1] == c) {
            append(pattern.substr(at, 1));
            from = ++at + 1;
            continue;
        }
        std::size_t index = 0;
        std::size_t end = at + 1;
        while (c == '{' && end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
            index = index * 10 + static_cast<std::size_t>(pattern[end++] - '0');
        if (c != '{' || end == at + 1 || end >= pattern.size() || pattern[end] != '}' || index >= args.size())
            throw std::invalid_argument("not a placeholder of the " + std::to_string(args.size()) +
                                        " texts given at position " + std::to_string(at) + " of \"" +
                                        std::string(pattern) + "\"");
        append(args.begin()[index]);
        at = end;
        from = end + 1;
    }
    append(pattern.substr(from));
}

inline std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string text;
    AppendFilled(pattern, args, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

inline void SetTextIfChanged(engine::Label* label, std::string_view text) {
    if (label && !SameText(label->Text(), text)) label->SetText(std::string(text));
}

inline void SetColorIfChanged(engine::Label* label, const engine::Color& color) {
    if (label && label->GetColor() != color) label->SetColor(color);
}

inline void SetInteractableIfChanged(engine::Button* button, bool interactable) {
    if (button && button->IsInteractable() != interactable) button->SetInteractable(interactable);
}

}  // namespace screens
