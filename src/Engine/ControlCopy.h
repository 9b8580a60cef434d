#pragma once
// Copies of control trees, made anew or out of the controls of a tree that is done with: the controls
// of a screen left (SceneRecycler), the copies a container let go of (Container::ClearCopies).
// Changing a control costs less than making one, and a screen opened again and again (the simulator
// opens hundreds an hour) or a list shown anew after every change would make the same controls over
// and over. A copy made out of old controls is exactly the copy made anew.
#include <memory>

#include "Engine/Controls.h"

namespace engine {

// A copy of `original` and its tree: children, texts, colours, press handlers and container templates.
// The controls of `reused` (which may be null) that stand where `original` has one of the same kind
// are made into that one's copy; the other controls of `reused` go, but for the copies of a container,
// which it keeps for its next AddCopy. A scroll view linked to a scrollbar in the tree is linked to
// that scrollbar's copy; one linked to a scrollbar outside the tree keeps it.
std::unique_ptr<Control> CopyOf(const Control& original, std::unique_ptr<Control> reused = nullptr);

}  // namespace engine
