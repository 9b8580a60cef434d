#pragma once
// The controls of the scenes left, kept by scene number for the next opening of each screen. The game
// opens the same few screens again and again (the simulator hundreds of times an hour), and changing
// the controls of a screen's last opening into those of the new one (CopyOf) costs less than making
// them. A scene made on them is exactly the scene made on new controls.
#include <map>
#include <memory>

#include "Engine/Controls.h"

namespace engine {

class Scene;

class SceneRecycler {
public:
    SceneRecycler() = default;
    ~SceneRecycler();
    SceneRecycler(const SceneRecycler&) = delete;
    SceneRecycler& operator=(const SceneRecycler&) = delete;

    // Ends a scene left (its routines, then its behaviours, with its controls still standing) and
    // keeps its controls for the next opening of its number.
    void Keep(std::unique_ptr<Scene> left);
    // The controls of a new scene of `number`: a copy of `prototype`, made of the controls kept for
    // that number wherever they fit.
    std::unique_ptr<Panel> ControlsFor(int number, const Panel& prototype);
    // The controls kept for `number`, or nullptr.
    const Panel* Kept(int number) const;
    void Clear();

private:
    // An entry stays when its controls are lent: the next Keep fills it again without a new node.
    std::map<int, std::unique_ptr<Panel>> kept_;
};

}  // namespace engine
