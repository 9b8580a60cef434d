#pragma once
// The keys a scene answers: each key a layout binds ("keys": {"Escape": ["CloseDetail", "BackButton"]})
// names buttons in order, and the key presses the first of them a player could press now. A screen
// with an open panel lists the panel's close button first, so the same key closes the panel, or, with
// no panel open, leaves the screen. The press itself is the loop's (GameLoop::PressKey), as a click's.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Button;

// The names a layout may bind: "Escape" and "Return" (a window sends keypad Enter as Return).
std::span<const std::string_view> KnownKeys();
bool IsKnownKey(std::string_view key);

class KeyBindings {
public:
    // Replaces what `key` pressed before.
    void Bind(std::string key, std::vector<Button*> buttons);
    // The first button bound to `key` that is shown (with everything around it) and interactable, or
    // nullptr: a key with nothing to press does nothing.
    Button* FirstPressable(std::string_view key) const;
    // The buttons bound to `key` in their order; empty for a key the scene does not bind.
    std::span<Button* const> Buttons(std::string_view key) const;

private:
    struct Binding {
        std::string key;
        std::vector<Button*> buttons;
    };
    // A layout binds a key or two: a list is searched faster than a map is built.
    std::vector<Binding> bindings_;
};

}  // namespace engine
