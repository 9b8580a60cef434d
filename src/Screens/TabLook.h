#pragma once
// A row of tabs or filters: the one in force is drawn chosen (lighter, with a gold caption), the
// others in the layouts' tab colour, so that a player can tell which list or panel is open even
// when two of them look alike.
#include <cstddef>
#include <vector>

#include "Engine/Controls.h"

namespace screens {

inline constexpr engine::Color kChosenTab{0.29f, 0.44f, 0.58f, 1};
inline constexpr engine::Color kChosenTabText{0.88f, 0.75f, 0.38f, 1};
inline constexpr engine::Color kOtherTab{0.184f, 0.310f, 0.435f, 1};  // #2F4F6F
inline constexpr engine::Color kOtherTabText{1, 1, 1, 1};

inline void LookChosen(engine::Button* tab, bool chosen) {
    if (!tab) return;
    tab->SetColor(chosen ? kChosenTab : kOtherTab);
    tab->SetTextColor(chosen ? kChosenTabText : kOtherTabText);
}

// Entry `chosen` of the row drawn chosen, every other one not; a position outside marks none.
inline void LookChosenAt(const std::vector<engine::Button*>& tabs, std::ptrdiff_t chosen) {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        LookChosen(tabs[i], static_cast<std::ptrdiff_t>(i) == chosen);
}

}  // namespace screens
