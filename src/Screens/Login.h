#pragma once
// The save-slot screen, where the game starts (scene 0). It shows when each slot was last written and
// turns the player's choice of a slot into a loaded (or newly made) hero, then opens the main screen.
// It also starts the loaders of the skill icons, which the skill and fight screens draw later.
#include <vector>

#include "Engine/Behaviour.h"
#include "Screens/SceneChange.h"

namespace engine {
class Label;
}  // namespace engine

namespace screens {

class Login : public engine::Behaviour {
public:
    SceneChange secncechange;
    // One label per slot, in slot order: label 0 shows slot 1.
    std::vector<engine::Label*> SaveTime;
    // Says in one line why a slot could not be opened; hidden until then (may be absent).
    engine::Label* LoginError = nullptr;

    void Start() override;

    // The slot buttons, with their slot number (1 for the first). A save file that cannot be read
    // keeps the player here, names the problem on the screen and leaves the file as it was.
    void User_Login(int saveindex);

    static void Register();
};

}  // namespace screens
