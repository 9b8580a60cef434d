/*
 * Keeps the labels of a settings screen in step with the choices behind them. Each Remember method
 * changes the shared engine::Settings object, saves it, then redraws the labels of its group
 * through a Show helper. The helpers read the current state back instead of taking the new value,
 * so the change must come before the redraw. Start uses the same helpers for the first display.
 */
#include "Screens/ConfigInfo.h"

#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Settings.h"
#include "Engine/Text.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"

namespace screens {

namespace {
// Shows GlobalData's switch, not the stored setting, unlike the other helpers.
void ShowAutoFight(engine::Label* label) {
    if (label) label->SetText(GlobalData::GlobalAutoSwitch() ? "当前：开启" : "当前：关闭");
}
// Each label is tested by itself, so a layout may carry some of the three and leave out the rest.
void ShowKeepExploring(engine::Label* on, engine::Label* afterLoss, engine::Label* backpack) {
    const engine::Settings& settings = engine::Settings::Current();
    if (on) on->SetText(settings.KeepExploring() ? "当前：开启" : "当前：关闭");
    if (afterLoss)
        afterLoss->SetText(settings.KeepExploringStopsAfterLoss() ? "失败后：停止" : "失败后：继续");
    if (backpack) {
        // Zero and negative limits both read as no limit; 200 reads "背包上限：200".
        const int limit = settings.KeepExploringBackpack();
        backpack->SetText(limit > 0 ? engine::Format("背包上限：{0}", limit) : std::string("背包上限：不限"));
    }
}

// The hours show only while the feature is on.
void ShowAwayProgress(engine::Label* label) {
    if (!label) return;
    const engine::Settings& settings = engine::Settings::Current();
    label->SetText(settings.AwayProgress()
                       ? engine::Format("离线收益：开启，最多回放 {0} 小时", settings.AwayProgressHours())
                       : std::string("离线收益：关闭"));
}

}  // namespace

void ConfigInfo::Start() {
    ShowAutoFight(autoFightState);
    ShowKeepExploring(keepExploringState, afterLossState, backpackLimitState);
    ShowAwayProgress(awayState);
}

// The redraw reads GlobalData's switch, which this method does not set. The press must therefore
// set the switch before calling this, or the label shows the old state.
void ConfigInfo::RememberAutoFight(bool on) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetAutoFight(on);
    settings.Save();
    ShowAutoFight(autoFightState);
}

void ConfigInfo::RememberKeepExploring(bool on) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetKeepExploring(on);
    settings.Save();
    ShowKeepExploring(keepExploringState, afterLossState, backpackLimitState);
}

void ConfigInfo::RememberStopAfterLoss(bool stop) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetKeepExploringStopsAfterLoss(stop);
    settings.Save();
    ShowKeepExploring(keepExploringState, afterLossState, backpackLimitState);
}

void ConfigInfo::RememberBackpackLimit(int limit) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetKeepExploringBackpack(limit);
    settings.Save();
    ShowKeepExploring(keepExploringState, afterLossState, backpackLimitState);
}

void ConfigInfo::RememberAwayProgress(bool on) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetAwayProgress(on);
    settings.Save();
    ShowAwayProgress(awayState);
}

// With the feature off, the new hours are still stored, though the label goes on saying only that
// it is off.
void ConfigInfo::RememberAwayHours(int hours) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetAwayProgressHours(hours);
    settings.Save();
    ShowAwayProgress(awayState);
}

void ConfigInfo::BackToSaveSlots() {
    GlobalClass::PlayerData::SavePlayerData();
    engine::Scenes::Load(0);
}

// Only this choice needs copying, as its label reads GlobalData while the others read the settings
// directly. It must run before Start for the first label to show the remembered choice.
void ConfigInfo::ApplySavedSettings() {
    GlobalData::SetGlobalAutoSwitch(engine::Settings::Current().AutoFight());
}

// The strings are the names by which fields and operations are registered, so renaming a C++
// member need not change them. Labels are optional here, which is why the Show helpers test for
// null.
void ConfigInfo::Register() {
    engine::BehaviourRegistry::Global()
        .Add<ConfigInfo>("ConfigInfo")
        .Field("autoFightState", &ConfigInfo::autoFightState, /*required=*/false)
        .Field("keepExploringState", &ConfigInfo::keepExploringState, /*required=*/false)
        .Field("afterLossState", &ConfigInfo::afterLossState, /*required=*/false)
        .Field("backpackLimitState", &ConfigInfo::backpackLimitState, /*required=*/false)
        .Field("awayState", &ConfigInfo::awayState, /*required=*/false)
        .Op("RememberAutoFight", &ConfigInfo::RememberAutoFight)
        .Op("RememberKeepExploring", &ConfigInfo::RememberKeepExploring)
        .Op("RememberStopAfterLoss", &ConfigInfo::RememberStopAfterLoss)
        .Op("RememberBackpackLimit", &ConfigInfo::RememberBackpackLimit)
        .Op("RememberAwayProgress", &ConfigInfo::RememberAwayProgress)
        .Op("RememberAwayHours", &ConfigInfo::RememberAwayHours)
        .Op("BackToSaveSlots", &ConfigInfo::BackToSaveSlots);
}

}  // namespace screens
