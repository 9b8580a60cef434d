#include "Screens/Login.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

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
    for (std::size_t i = 0; i < SaveTime.size(); ++i) {
        const GlobalClass::PlayerSaveData::SlotLook look =
            GlobalClass::PlayerSaveData::LookAtSlot(static_cast<int>(i) + 1);
        SaveTime[i]->SetText(look.saveTime);
        if (i >= SlotNote.size() || !SlotNote[i]) continue;
        if (look.playsBackup) {
            SlotNote[i]->SetText(look.mainMissing ? "存档文件丢失，将载入备份"
                                                  : "存档文件无法读取，将载入备份");
            SlotNote[i]->Show();
        } else {
            SlotNote[i]->Hide();
        }
    }
    if (LoginError) LoginError->Hide();
}

namespace {

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The screen's line for a slot whose save cannot be read: the kind of problem in a few words, and
// the file.
std::string UnreadableLine(int slot, const GlobalClass::UnreadableSave& e) {
    using Cause = GlobalClass::UnreadableSave::Cause;
    const std::string file = FileName(e.File());
    switch (e.Why()) {
        case Cause::KeyMissing:
            return engine::Format("存档 {0} 无法读取：设置文件缺少存档密钥，{1} 需要它（详见日志）。", slot,
                                  file);
        case Cause::ValueOutOfRange:
            return engine::Format("存档 {0} 无法读取：{1} 中有数值超出范围（详见日志），文件未被改动。", slot,
                                  file);
        case Cause::NotAFile:
            return engine::Format("存档 {0} 无法读取：{1} 不是普通文件，未被改动。", slot, file);
        case Cause::DamagedOrAnotherKey:
            break;
    }
    return engine::Format("存档 {0} 无法读取（文件损坏或密钥不符）：{1}，文件未被改动。", slot, file);
}

// The line for a slot that could not be written: a new hero's, or the backup played as the slot's file.
std::string UnwritableLine(int slot, const engine::DataError& e, bool fromBackup) {
    if (std::string_view(e.what()).find("not a regular file") != std::string_view::npos)
        return engine::Format("存档 {0} 无法读取：{1} 不是普通文件，未被改动。", slot,
                              FileName(GlobalClass::PlayerSaveData::SlotFile(slot)));
    if (dynamic_cast<const GlobalClass::SaveKeyMissing*>(&e))
        return engine::Format("存档 {0} 无法创建：设置文件缺少存档密钥，已有的存档需要它（详见日志）。",
                              slot);
    if (fromBackup) return engine::Format("存档 {0} 无法从备份恢复：数据文件夹无法写入。", slot);
    return engine::Format("存档 {0} 无法创建：数据文件夹无法写入。", slot);
}

}  // namespace

void Login::User_Login(int saveindex) {
    // The panel over the slots takes the player's presses; a console's press waits as well.
    if (away_) return;
    GlobalData::SaveIndex() = saveindex;
    // A slot without a file gets a new hero, and a slot that plays its backup saves it as its file:
    // then the failure is a write.
    const bool fromBackup = GlobalClass::PlayerSaveData::LookAtSlot(saveindex).playsBackup;
    try {
        PlayerData::LoadPlayerData(saveindex);
    } catch (const engine::DataError& e) {
        // The loader throws before it writes over anything, so an existing file is as the player left
        // it. The full reason (file, entry) goes to the log; the screen gets one line a player can act on.
        engine::Log::Error(e.what());
        if (LoginError) {
            const auto* unreadable = dynamic_cast<const GlobalClass::UnreadableSave*>(&e);
            LoginError->SetText(unreadable ? UnreadableLine(saveindex, *unreadable)
                                           : UnwritableLine(saveindex, e, fromBackup));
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
        .Field("SlotNote", &Login::SlotNote, /*required=*/false)
        .Field("awayPanel", &Login::awayPanel, /*required=*/false)
        .Field("awayText", &Login::awayText, /*required=*/false)
        .Field("awayBar", &Login::awayBar, /*required=*/false)
        .Field("awayPercent", &Login::awayPercent, /*required=*/false)
        .Op("User_Login", &Login::User_Login);
}

}  // namespace screens
