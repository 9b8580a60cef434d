#include "Screens/Login.h"

#include <algorithm>
#include <chrono>

#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/Errors.h"
#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Settings.h"
#include "Engine/Text.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Model/SkillData.h"
#include "Platform/Files.h"
#include "Save/DataEncryption.h"
#include "Save/PlayerSaveData.h"
#include "Save/SlotStore.h"
#include "Screens/ScreenWrites.h"

namespace screens {

using GlobalClass::AwayProgress;
using GlobalClass::PlayerData;

void Login::Start() {
    secncechange = SceneChange();
    StartRoutine(SkillManager::ShowUsableIcon());
    StartRoutine(GlobalData::ShowUnUsableSkillIcon());
    for (std::size_t i = 0; i < SaveTime.size(); ++i)
        SaveTime[i]->SetText(PlayerData::GetSaveTime(static_cast<int>(i) + 1));
    if (LoginError) LoginError->Hide();
}

void Login::User_Login(int saveindex) {
    // The panel over the slots takes the player's presses; a console's press waits as well.
    if (away_) return;
    GlobalData::SaveIndex() = saveindex;
    // A slot without a file gets a new hero, which is saved at once: then the failure is a write.
    const bool existed = GlobalClass::SlotStore::HasFile(GlobalClass::PlayerSaveData::SlotFile(saveindex));
    try {
        PlayerData::LoadPlayerData(saveindex);
    } catch (const engine::DataError& e) {
        // The loader throws before it writes over anything, so an existing file is as the player left
        // it. The full reason (file, entry) goes to the log; the screen gets one line a player can act on.
        engine::Log::Error(e.what());
        if (LoginError) {
            const bool keyMissing = dynamic_cast<const GlobalClass::SaveKeyMissing*>(&e) != nullptr;
            LoginError->SetText(
                existed      ? engine::Format("存档 {0} 无法读取（文件损坏或密钥不符），文件未被改动。", saveindex)
                : keyMissing ? engine::Format(
                                   "存档 {0} 无法创建：设置文件缺少存档密钥，已有的存档需要它（详见日志）。",
                                   saveindex)
                             : engine::Format("存档 {0} 无法创建：数据文件夹无法写入。", saveindex));
            LoginError->Show();
        }
        return;
    }
    engine::Log::Info("玩家存档游戏版本：" + PlayerData::PlayerOtherInfo().GameVersion.value_or(""));
    if (StartTimeAway(saveindex)) return;
    EnterGame();
}

void Login::EnterGame() {
    PlayerData::CalculateAdvancedAttributes();
    secncechange.SenceChange(1);
}

// ---- the time away -----------------------------------------------------------------------------

bool Login::StartTimeAway(int saveindex) {
    const auto& mark = PlayerData::SaveRecord().exploring;
    const engine::Settings& settings = engine::Settings::Current();
    if (!mark || !settings.AwayProgress() || !awayPanel) return false;
    const platform::DateTime now = platform::Clock::Now();
    const double seconds = AwayProgress::SecondsToPlay(mark->since, now, settings.AwayProgressHours());
    if (seconds < kShortestAway) return false;
    GlobalClass::AwayRequest request;
    request.slot = saveindex;
    const std::string file = GlobalClass::PlayerSaveData::SlotFile(saveindex);
    // The load above waited for the slot's writes; the bytes are the ones it read.
    request.slotFile = platform::ReadFileBytes(file);
    request.mark = *mark;
    request.seconds = seconds;
    request.seed = AwayProgress::AwaySeed(engine::Random::WorldSeed(), *mark);
    request.settings = settings;
    request.assetFolder = engine::Folders::Assets();
    away_ = AwayProgress::MakePlayer(std::move(request));
    if (!away_) return false;
    awaySummary_ = GlobalClass::AwaySummary{};
    awaySummary_.secondsAway = std::chrono::duration<double>(now - mark->since).count();
    awaySummary_.secondsPlayed = seconds;
    awaySummary_.levelBefore = PlayerData::Level();
    if (LoginError) LoginError->Hide();
    awayPanel->Show();
    ShowAwayProgress(0);
    return true;
}

void Login::Update() {
    if (!away_) return;
    // One slice a frame: the bar moves between them, and the window keeps drawing it.
    ShowAwayProgress(away_->PlaySlice(kAwaySliceSeconds));
    if (away_->Done()) {
        FinishTimeAway();
    } else {
        engine::Time::WantFrameWithin(0);
    }
}

void Login::ShowAwayProgress(double played) {
    const double total = awaySummary_.secondsPlayed;
    std::string text = engine::Format("你离开了 {0}，英雄一直在持续探索。\n",
                                      AwayProgress::DurationText(awaySummary_.secondsAway));
    if (awaySummary_.secondsAway > total)
        text.append(engine::Format("最多回放 {0}。\n", AwayProgress::DurationText(total)));
    text.append(engine::Format("正在回放：{0} / {1}", AwayProgress::DurationText(played),
                               AwayProgress::DurationText(total)));
    SetTextIfChanged(awayText, text);
    const float fraction = total > 0 ? static_cast<float>(std::min(played / total, 1.0)) : 1.0f;
    if (awayBar && awayBar->Value() != fraction) awayBar->SetValue(fraction);
    SetTextIfChanged(awayPercent, engine::Format("{0}%", static_cast<int>(fraction * 100)));
}

void Login::FinishTimeAway() {
    GlobalClass::AwaySummary summary = awaySummary_;
    try {
        GlobalClass::AwayOutcome outcome = away_->Outcome();
        if (!outcome.slotFile.empty()) {
            // Saved like play: the hero as the away world's last save left it, written over the slot
            // (whose backup then keeps the hero as the player left it).
            PlayerData::TakeHero(
                GlobalClass::PlayerSaveData::ReadSaveBytes(outcome.slotFile, "离线期间的存档"));
            PlayerData::SavePlayerData();
        }
        summary.runsWon = outcome.runsWon;
        summary.runsLost = outcome.runsLost;
        summary.towerRuns = outcome.towerRuns;
        summary.experience = outcome.experience;
        summary.coins = outcome.coins;
        summary.lootByGrade = std::move(outcome.lootByGrade);
        summary.stopped = std::move(outcome.stopped);
        summary.stoppedAfter = outcome.stoppedAfter;
    } catch (const std::exception& e) {
        // The hero stays as the slot held it; the player is told, the log says why.
        engine::Log::Error(std::string("离线期间无法回放：") + e.what());
        summary.failed = true;
    }
    away_.reset();
    summary.levelAfter = PlayerData::Level();
    AwayProgress::SetPending(std::move(summary));
    if (awayPanel) awayPanel->Hide();
    EnterGame();
}

void Login::Register() {
    engine::BehaviourRegistry::Global()
        .Add<Login>("Login")
        .Field("SaveTime", &Login::SaveTime)
        .Field("LoginError", &Login::LoginError, /*required=*/false)
        .Field("awayPanel", &Login::awayPanel, /*required=*/false)
        .Field("awayText", &Login::awayText, /*required=*/false)
        .Field("awayBar", &Login::awayBar, /*required=*/false)
        .Field("awayPercent", &Login::awayPercent, /*required=*/false)
        .Op("User_Login", &Login::User_Login);
}

}  // namespace screens
