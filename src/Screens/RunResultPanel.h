#pragma once
// The result of the last run, shown over the main screen when the player comes back from a run:
// won or lost (or the tower floors cleared), the experience, a level-up with the attribute points it
// leaves waiting, the coins, the loot in its grade colours, a boss beaten and an area opened. It
// only reads what the screen between fights recorded (Game/RunResult.h) and changes nothing paid.
//
// A press anywhere on it, or on its close button, dismisses it; after a run fought automatically
// (or with automatic fighting switched on for every run) it also closes by itself after a few
// seconds, so unattended play goes on looking at the main screen.
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace GlobalClass {
struct RunPayout;
}

namespace screens {

// The panel's title and body for a result, in rich text.
struct RunResultText {
    std::string title;
    std::string body;
};
RunResultText DescribeRunResult(const GlobalClass::RunPayout& payout);

class RunResultPanel : public engine::Behaviour {
public:
    // ---- fields (controls come from the layout) --------------------------------------------
    engine::Button* resultPanel = nullptr;  // the whole panel: a press on it closes it
    engine::Label* resultTitle = nullptr;
    engine::Label* resultBody = nullptr;
    engine::Label* resultHint = nullptr;  // what closes it, and the seconds left when it closes itself
    engine::Button* resultClose = nullptr;

    static constexpr int kAutoCloseSeconds = 5;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;

    // ---- operations ------------------------------------------------------------------------
    void Close();

    static void Register();

private:
    void Dismiss();
    engine::Routine CloseByItself();
    engine::RoutineHandle autoClose_;
};

}  // namespace screens
