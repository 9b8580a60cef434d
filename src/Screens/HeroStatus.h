#pragma once
// The hero at a glance on the main screen: level, the experience towards the next level as a bar,
// life and coins, a badge on the character button while attribute points wait (Game/HeroProgress.h),
// and for a few seconds after a run a line telling of its level-up or the area it opened, or why a
// chain of runs (keep exploring) ended.
// Everything is read from the hero's record; a frame writes a control only when its value changed.
#include <optional>
#include <string>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"

namespace engine {
class Label;
class Panel;
class Slider;
}  // namespace engine

namespace GlobalClass {
struct RunPayout;
}

namespace screens {

// The notice line for a result, empty when it levelled nothing up and opened no area.
std::string RunNotice(const GlobalClass::RunPayout& payout);

class HeroStatus : public engine::Behaviour {
public:
    // ---- fields (controls come from the layout) --------------------------------------------
    engine::Label* heroLevel = nullptr;
    engine::Label* heroLife = nullptr;
    engine::Label* heroCoins = nullptr;
    engine::Slider* expBar = nullptr;  // 0 to 1 through the current level
    engine::Label* expText = nullptr;
    engine::Label* heroNotice = nullptr;  // may be absent
    engine::Panel* attributeBadge = nullptr;
    engine::Label* attributeBadgeText = nullptr;

    static constexpr float kNoticeSeconds = 8;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;
    void Update() override;

    static void Register();

private:
    void ShowNotice(const std::string& text);
    engine::Routine HideNoticeLater();
    engine::RoutineHandle hideNotice_;

    // What the controls show, so a frame that finds nothing new formats nothing.
    struct Shown {
        int level = 0;
        int exp = 0;
        int required = 0;
        float life = 0;
        int coins = 0;
        int points = 0;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
};

}  // namespace screens
