/*
 * Keeps a short list of key names with their buttons and answers lookups by walking it;
 * FirstPressable filters what Buttons returns by each button's state at the moment of the call.
 */
#include "Engine/KeyBindings.h"

#include <algorithm>
#include <array>

#include "Engine/Controls.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> kKnownKeys = {"Escape", "Return"};
}  // namespace

std::span<const std::string_view> KnownKeys() {
    return kKnownKeys;
}

bool IsKnownKey(std::string_view key) {
    return std::find(kKnownKeys.begin(), kKnownKeys.end(), key) != kKnownKeys.end();
}

// Overwriting in place keeps one entry per key, so Buttons can stop at its first match.
void KeyBindings::Bind(std::string key, std::vector<Button*> buttons) {
    for (Binding& b : bindings_) {
        if (b.key == key) {
            b.buttons = std::move(buttons);
            return;
        }
    }
    bindings_.push_back({std::move(key), std::move(buttons)});
}

// The span views the stored vector, so a later Bind can invalidate it.
std::span<Button* const> KeyBindings::Buttons(std::string_view key) const {
    for (const Binding& b : bindings_)
        if (b.key == key) return b.buttons;
    return {};
}

Button* KeyBindings::FirstPressable(std::string_view key) const {
    for (Button* button : Buttons(key))
        if (button->IsShownInTree() && button->IsInteractable()) return button;
    return nullptr;
}

}  // namespace engine
