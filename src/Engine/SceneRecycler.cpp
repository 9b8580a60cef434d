/*
 * Passes control trees from scenes left to scenes opened, one tree for each scene number. Keep
 * takes a scene apart and stores its tree; ControlsFor hands that tree to CopyOf as material,
 * leaving a null entry until the next Keep.
 */
#include "Engine/SceneRecycler.h"

#include <utility>

#include "Engine/ControlCopy.h"
#include "Engine/Scene.h"

namespace engine {

SceneRecycler::~SceneRecycler() = default;

void SceneRecycler::Keep(std::unique_ptr<Scene> left) {
    const int number = left->Number();
    std::unique_ptr<Panel> controls = left->Retire();
    left.reset();
    kept_[number] = std::move(controls);
}

std::unique_ptr<Panel> SceneRecycler::ControlsFor(int number, const Panel& prototype) {
    std::unique_ptr<Control> reused;
    // An unknown number and an entry already lent both leave `reused` null, so CopyOf gets nothing
    // to reuse.
    if (auto it = kept_.find(number); it != kept_.end()) reused = std::move(it->second);
    // A copy of a panel is a panel.
    return std::unique_ptr<Panel>(static_cast<Panel*>(CopyOf(prototype, std::move(reused)).release()));
}

const Panel* SceneRecycler::Kept(int number) const {
    auto it = kept_.find(number);
    return it == kept_.end() ? nullptr : it->second.get();
}

void SceneRecycler::Clear() {
    kept_.clear();
}

}  // namespace engine
