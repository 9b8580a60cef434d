/*
 * Update gathers the hero's displayed numbers into one Shown value each frame, compares it with
 * the value last written, and rewrites the controls whose numbers differ. Notices come from two
 * places: Start takes the one left by the last run, and Update takes one waiting in ExploreChain.
 * Both go through ShowNotice, whose routine hides the line after its time, so a newer text
 * replaces an older one.
 */
#include "Screens/HeroStatus.h"

#include <algorithm>

#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/Text.h"
#include "Game/ExploreChain.h"
#include "Game/HeroProgress.h"
#include "Game/PlayerData.h"
#include "Game/RunResult.h"
#include "Screens/ScreenWrites.h"

namespace screens {

using GlobalClass::PlayerData;
using GlobalClass::RunPayout;
using GlobalClass::RunResult;

std::string RunNotice(const RunPayout& payout) {
    const bool levelUp = payout.levelAfter > payout.levelBefore;
    const bool areaOpened = RunResult::AreaOpened(payout) != 0;
    // The line is short: the result panel told the details.
    if (levelUp && areaOpened) return "升级！新区域已开放！";
    // Only the level reached is told, however many were gained: from 3 to 5 the line names 5.
    if (levelUp) return engine::Format("升级到 {0} 级！", payout.levelAfter);
    if (areaOpened) return "新区域已开放！";
    return {};
}

// ---- engine callbacks ----------------------------------------------------------------------

void HeroStatus::Start() {
    // Forgetting what was shown makes the first Update write every control.
    shown_.reset();
    if (!heroNotice) return;
    heroNotice->Hide();
    const auto& last = RunResult::Last();
    // Told on the first opening after the run only; coming back later the badge still shows.
    if (!last || !RunResult::TakeNotice()) return;
    const std::string notice = RunNotice(*last);
    // The notice counts as taken even when there is nothing to tell; the label just stays hidden.
    if (notice.empty()) return;
    ShowNotice(notice);
}

// The label may be absent, so callers test heroNotice first.
void HeroStatus::ShowNotice(const std::string& text) {
    heroNotice->SetText(text);
    heroNotice->Show();
    // Without this stop the older routine would hide the new text too early: a text shown 6
    // seconds after the last would go after 2 instead of 8.
    hideNotice_.Stop();
    hideNotice_ = StartRoutine(HideNoticeLater());
}

void HeroStatus::Update() {
    // The label is tested first, so on a layout without it the notice is not taken.
    if (heroNotice && GlobalClass::ExploreChain::S().notice)
        ShowNotice(
            std::string(GlobalClass::ExploreChain::StopText(*GlobalClass::ExploreChain::TakeNotice())));
    const Shown now{PlayerData::Level(), PlayerData::CurrentExp(), PlayerData::RequiredExp(),
                    PlayerData::Life(),  PlayerData::Coins(),      GlobalClass::AttributePointsWaiting()};
    // An empty shown_ equals no value, so the first frame after Start gets past this test.
    if (shown_ == now) return;
    if (!shown_ || shown_->level != now.level) heroLevel->SetText(engine::Format("等级 {0}", now.level));
    if (!shown_ || shown_->life != now.life) heroLife->SetText(engine::Format("生命 {0}", now.life));
    if (!shown_ || shown_->coins != now.coins) heroCoins->SetText(engine::Format("金币 {0}", now.coins));
    if (!shown_ || shown_->exp != now.exp || shown_->required != now.required || shown_->level != now.level) {
        if (now.required < 0) {
            // The last level: the table has no next threshold.
            expBar->SetValue(1);
            expText->SetText(engine::Format("经验 {0}（满级）", now.exp));
        } else {
            // Filled as the character screen fills its bar: the total gathered over the total the
            // next level needs, so the two bars agree on the same numbers.
            const float fraction =
                static_cast<float>(now.exp) / static_cast<float>(std::max(now.required, 1));
            // 150 of 200 fills 0.75 and 250 of 200 stops at 1; the lower bound of 1 on the divisor
            // keeps a zero threshold from dividing by zero.
            expBar->SetValue(std::clamp(fraction, 0.f, 1.f));
            expText->SetText(engine::Format("经验 {0}/{1}", now.exp, now.required));
        }
    }
    if (!shown_ || shown_->points != now.points) {
        if (now.points > 0) {
            attributeBadgeText->SetText(engine::Format("{0}", now.points));
            attributeBadge->Show();
        } else {
            attributeBadge->Hide();
        }
    }
    // Stored last, because the tests above need the previous values.
    shown_ = now;
}

engine::Routine HeroStatus::HideNoticeLater() {
    co_await engine::Wait(kNoticeSeconds);
    heroNotice->Hide();
}

void HeroStatus::Register() {
    engine::BehaviourRegistry::Global()
        .Add<HeroStatus>("HeroStatus")
        .Field("heroLevel", &HeroStatus::heroLevel)
        .Field("heroLife", &HeroStatus::heroLife)
        .Field("heroCoins", &HeroStatus::heroCoins)
        .Field("expBar", &HeroStatus::expBar)
        .Field("expText", &HeroStatus::expText)
        .Field("heroNotice", &HeroStatus::heroNotice, /*required=*/false)
        .Field("attributeBadge", &HeroStatus::attributeBadge)
        .Field("attributeBadgeText", &HeroStatus::attributeBadgeText);
}

}  // namespace screens
