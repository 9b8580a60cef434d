#pragma once
// Writes that screens make every frame or fixed step: a control is touched only when what it shows
// changes, so a refresh that finds nothing new costs a comparison and allocates nothing.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Engine/Controls.h"

namespace scripts {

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

inline void SetTextIfChanged(engine::Label* label, std::string_view text) {
    if (label && !SameText(label->Text(), text)) label->SetText(std::string(text));
}

inline void SetColorIfChanged(engine::Label* label, const engine::Color& color) {
    if (label && label->GetColor() != color) label->SetColor(color);
}

inline void SetInteractableIfChanged(engine::Button* button, bool interactable) {
    if (button && button->IsInteractable() != interactable) button->SetInteractable(interactable);
}

}  // namespace scripts
