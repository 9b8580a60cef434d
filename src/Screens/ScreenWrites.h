#pragma once
// Writes that screens make every frame or fixed step: a control is touched only when what it shows
// changes, so a refresh that finds nothing new costs a comparison and allocates nothing.
#include <string>
#include <string_view>

#include "Engine/Controls.h"
#include "Engine/Text.h"

namespace screens {

inline void SetTextIfChanged(engine::Label* label, std::string_view text) {
    if (label && !engine::SameText(label->Text(), text)) label->SetText(std::string(text));
}

inline void SetColorIfChanged(engine::Label* label, const engine::Color& color) {
    if (label && label->GetColor() != color) label->SetColor(color);
}

inline void SetInteractableIfChanged(engine::Button* button, bool interactable) {
    if (button && button->IsInteractable() != interactable) button->SetInteractable(interactable);
}

}  // namespace screens
