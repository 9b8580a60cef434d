#pragma once
// The save-slot screen, where the game starts (scene 0). It shows when each slot was last written and
// turns the player's choice of a slot into a loaded (or newly made) hero, then opens the main screen.
// It also starts the loaders of the skill icons, which the skill and fight screens draw later.
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Behaviour.h"
#include "Game/AwayProgress.h"
#include "Screens/SceneChange.h"

namespace engine {
class Label;
class Panel;
class Slider;
}  // namespace engine

namespace screens {

class Login : public engine::Behaviour {
public:
    SceneChange secncechange;
    // One label per slot, in slot order: label 0 shows slot 1.
    std::vector<engine::Label*> SaveTime;
    // One short line per slot, shown when the slot's own file is missing or unreadable and its
    // backup will be played (may be absent).
    std::vector<engine::Label*> SlotNote;
    // Says in one line why a slot could not be opened, and which file; hidden until then (may be absent).
    engine::Label* LoginError = nullptr;
    // Shown over the slots while a hero's time away is played (Game/AwayProgress.h); may be absent,
    // and then the time away is not played.
    engine::Panel* awayPanel = nullptr;
    engine::Label* awayText = nullptr;
    engine::Slider* awayBar = nullptr;
    engine::Label* awayPercent = nullptr;

    // Game seconds of the time away played in each frame of this screen: 12 hours in 144 frames.
    static constexpr double kAwaySliceSeconds = 300;
    // A shorter time away is not played: no run would end in it.
    static constexpr double kShortestAway = 60;

    void Start() override;
    void Update() override;

    // The slot buttons, with their slot number (1 for the first). A save file that cannot be read
    // plays the slot's backup when that loads; else it keeps the player here, names the problem and
    // the file on the screen and leaves the file as it was. A hero
    // saved while it kept exploring first plays the time the player was away, then the main screen
    // opens with what it brought.
    void User_Login(int saveindex);

    static void Register();

private:
    bool StartTimeAway(int saveindex);
    void ShowAwayProgress(double played);
    void FinishTimeAway();
    void EnterGame();

    std::unique_ptr<GlobalClass::AwayPlayer> away_;
    GlobalClass::AwaySummary awaySummary_;
};

}  // namespace screens
