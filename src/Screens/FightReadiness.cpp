#include "Screens/FightReadiness.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "Engine/BehaviourRegistry.h"
#include "Engine/GameLoop.h"
#include "Engine/Log.h"
#include "Engine/Text.h"
#include "Game/GlobalData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Game/RunResult.h"
#include "Screens/FightFormula.h"
#include "Screens/ScreenWrites.h"

namespace screens {

using GlobalClass::CurrentMonster;
using GlobalClass::MonsterData;
using GlobalClass::PlayerData;

namespace {

constexpr const char* kOddPostfix = "后缀类型异常！";
constexpr const char* kRunLost = "战斗失败，跳回主页面，取消战斗收益。还要再优化！！！！";

constexpr int kTowerFloors = 50;

constexpr std::string_view kItemsHeading = "累计获取掉落：\n";

bool IsTowerRun() {
    return GlobalData::FightType() == "2";
}

bool LastFightLost() {
    const auto& result = GlobalData::Fightresult();
    return result && *result == "2";
}

// The slot's own text: the first label below it.
engine::Label* SlotLabel(engine::Control& slot) {
    return slot.FirstBelow<engine::Label>();
}

}  // namespace

// ---- engine callbacks ----------------------------------------------------------------------

void FightReadiness::Start() {
    secncechange = SceneChange();
    AutoButtonRefresh();
    RefreshTower();
}

void FightReadiness::FixedUpdate() {
    if (GlobalData::CurrentAutoSwitch()) {
        AutoButtonTextRefresh();
    } else {
        autoTexts->Hide();
    }
    AutoButtonRefresh();

    const int experience = GlobalData::TotalExperience();
    if (shownExperience_ != experience) {
        ExperienceTexts->SetText(engine::Format("累计获取经验：{0}", experience));
        shownExperience_ = experience;
    }
    GlobalData::GetTotalItemList();
    const auto& list = GlobalData::TotalItemList();
    const std::string_view items = list ? std::string_view(*list) : std::string_view();
    // Compared in its two parts: a step that finds the text shown copies nothing.
    const std::string_view shown = ItemListTexts->Text();
    if (!(shown.size() == kItemsHeading.size() + items.size() && shown.starts_with(kItemsHeading) &&
          engine::SameText(shown.substr(kItemsHeading.size()), items))) {
        std::string text(kItemsHeading);
        text.append(items);
        ItemListTexts->SetText(std::move(text));
    }
    SetTextIfChanged(FightLog, "\n");

    // A fight that ended the run and was lost still completes it: the run end closes the result
    // first, so the lost-run branch only sees a fight lost before the last one.
    if (GlobalData::readinessIndex() == length || (LastFightLost() && IsTowerRun())) EndRun();
    if (LastFightLost()) DropRun();
}

// ---- operations ----------------------------------------------------------------------------

void FightReadiness::GetAutoStatus() {
    GlobalData::SetCurrentAutoSwitch(!GlobalData::CurrentAutoSwitch());
    elapsedTime = 0;
}

void FightReadiness::SetFightStatus(std::string status) {
    GlobalData::FightStatusChange(status);
}

void FightReadiness::AutoButtonRefresh() {
    if (IsTowerRun()) {
        length = kTowerFloors;
        return;
    }
    const auto& encounters = MonsterData::CurrentMonsterList();
    const int index = GlobalData::MonsterIndex();
    // Only the steps between a completed run's end and its switch to the main screen find no entry
    // here (the run removed the last group); the run is over, so the length stays as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= encounters.size() || !encounters[index]) return;
    const CurrentMonster& entry = *encounters[static_cast<std::size_t>(index)];
    switch (entry.MonPostfixType) {
        case 3:
        case 6:
            length = 3;
            break;
        case 9:
            length = 6;
            break;
        default:
            // Boss and special groups have no postfix and land here too; their category decides.
            engine::Log::Info(kOddPostfix);
            break;
    }
    if (entry.Category == 0 || entry.Category == 1) length = 6;
}

void FightReadiness::RefreshTower() {
    monsterObject.clear();
    // "第3层" on a tower run, "第3波" otherwise.
    const std::string_view unit = IsTowerRun() ? "层" : "波";
    const int fought = GlobalData::readinessIndex();
    for (int i = 0; i < length; ++i) {
        engine::Control& slot = towerListParent->AddCopy();
        monsterObject.push_back(&slot);
        if (engine::Label* label = SlotLabel(slot)) {
            std::string text = "第";
            text.append(std::to_string(i + 1)).append(unit);
            label->SetText(std::move(text));
        }
        if (i < fought) {
            if (auto* image = engine::ControlAs<engine::Image>(&slot))
                image->SetColor(GlobalData::GrayColor2());
        }
    }
}

void FightReadiness::AutoButtonTextRefresh() {
    if (elapsedTime < totalTime) {
        elapsedTime += engine::Time::DeltaTime();
        const int seconds = TruncateToInt(std::max(totalTime - elapsedTime, 0.f));
        // The countdown shows whole seconds: most steps find the text it already shows.
        char text[16];
        text[0] = '(';
        const auto end = std::to_chars(text + 1, text + sizeof text - 1, seconds).ptr;
        *end = ')';
        SetTextIfChanged(autoTexts, std::string_view(text, static_cast<std::size_t>(end + 1 - text)));
        autoTexts->Show();
    } else {
        elapsedTime = 0;
        secncechange.SenceChange(3);
        autoTexts->Hide();
    }
}

// ---- run endings ---------------------------------------------------------------------------

// All fights fought, or a tower floor lost: the gains go to the hero.
void FightReadiness::EndRun() {
    GlobalData::readinessIndex() = 0;
    // The main screen tells the player what this run paid; the record only reads the payout.
    GlobalClass::RunPayout payout = GlobalClass::RunResult::BeforePayout();
    PlayerData::GainExperience(GlobalData::TotalExperience());
    // The backpack's keys are dense, so the keys from its size on are new.
    auto& backpack = PlayerData::BackpackManager();
    const std::size_t first = backpack.Size();
    const auto& loot = GlobalData::Current();
    for (std::size_t i = 0; i < loot.size(); ++i)
        backpack.Add(std::to_string(first + i), loot[i]);
    PlayerData::GainCoins(GlobalData::CurrentCoins());
    // The gains leave the run before the save: a save that fails (a full disk) must not leave them
    // pending, or the next run's end would pay them a second time.
    GlobalData::RefreshItem();
    GlobalData::RefreshTotalExperience();
    PlayerData::SavePlayerData();

    const CurrentMonster& encounter = *MonsterData::CurrentMonster();
    if (encounter.Category != 0) {
        GlobalData::setKillCount(1);
    } else {
        GlobalData::RefreshKillCount();
        PlayerData::SetAllowArea(encounter.Category, encounter.MonsterLevel);
    }
    if (IsTowerRun()) {
        // The tower keeps its floors; a run uses one of the day's tries and starts again at floor 1.
        PlayerData::UsedTrialTowerTimes();
        GlobalData::SetTowerLevel("1");
    } else {
        MonsterData::RemoveCurrentMonsterList(GlobalData::MonsterIndex());
    }
    GlobalClass::RunResult::AfterPayout(std::move(payout));
    SetFightStatus("0");
    GlobalData::MonsterIndex() = 0;
    PlayerData::SavePlayerData();
    secncechange.SenceChange(1);
}

// A fight of an ordinary run lost before its last: the run's loot, coins and experience are dropped,
// and the group stays in the encounter list.
void FightReadiness::DropRun() {
    engine::Log::Info(kRunLost);
    GlobalClass::RunResult::Dropped();
    GlobalData::readinessIndex() = 0;
    GlobalData::RefreshItem();
    GlobalData::RefreshTotalExperience();
    PlayerData::SavePlayerData();
    SetFightStatus("0");
    GlobalData::MonsterIndex() = 0;
    secncechange.SenceChange(1);
}

void FightReadiness::Register() {
    engine::BehaviourRegistry::Global()
        .Add<FightReadiness>("FightReadiness")
        .Field("autoTexts", &FightReadiness::autoTexts)
        .Field("ExperienceTexts", &FightReadiness::ExperienceTexts)
        .Field("ItemListTexts", &FightReadiness::ItemListTexts)
        .Field("FightLog", &FightReadiness::FightLog, false)
        .Field("towerListParent", &FightReadiness::towerListParent)
        .Op("GetAutoStatus", &FightReadiness::GetAutoStatus)
        .Op("SetFightStatus", &FightReadiness::SetFightStatus)
        .Op("AutoButtonRefresh", &FightReadiness::AutoButtonRefresh)
        .Op("RefreshTower", &FightReadiness::RefreshTower)
        .Op("AutoButtonTextRefresh", &FightReadiness::AutoButtonTextRefresh);
}

}  // namespace screens
