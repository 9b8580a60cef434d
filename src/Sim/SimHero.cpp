// One simulated hero: its world and data folder, the frame loop the bot plays in, what the bot
// watches of each run (scene switches 1 → 2 → 3 → 2 … → 1) and the checks of every step. The bot's
// choices are SimBot.cpp's; the actions it takes are SimActions'.
#include "Sim/SimHero.h"

#include <stdlib.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "Engine/Errors.h"
#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Scene.h"
#include "Engine/Settings.h"
#include "Game/GlobalData.h"
#include "Game/MapData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Host/GameHost.h"
#include "Platform/Clock.h"
#include "Platform/Files.h"
#include "Platform/MemoryFolder.h"
#include "Save/SavePrint.h"
#include "Save/SaveText.h"
#include "Screens/FightReadiness.h"
#include "Sim/SimHeroPlay.h"

namespace sim {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;

namespace {

// A hero lives in a data folder of its own. By default it is held in memory: the hundreds of synced
// saves per game hour then cost no system calls and no kernel locks shared between threads. The
// folder, not a game's world, holds it, so it outlives each day's game as a folder on disk does. With
// a folder on disk to make it in (--temp), it is a fresh folder there, for a developer to look at.
// Either is gone, with everything in it, when the hero is done.
class HeroFolder {
public:
    HeroFolder(const std::string& base, int index) : inMemory_(base.empty()) {
        if (inMemory_) {
            path_ = MemoryRoot(index);
            memory_ = std::make_unique<platform::MemoryFolder>(path_);
            return;
        }
        std::string pattern = (fs::path(base) / "gloomhold-sim-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a hero's data folder in " + base);
        path_ = pattern;
    }
    ~HeroFolder() {
        if (inMemory_) return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    HeroFolder(const HeroFolder&) = delete;
    HeroFolder& operator=(const HeroFolder&) = delete;
    const std::string& Path() const { return path_; }
    // The file layer a game on the folder reads and writes through; nullptr for the disk's own.
    platform::FileLayer* Files() const { return memory_.get(); }

private:
    // Below /dev/null, where no file system can hold anything: a file call that went past the memory
    // folder by mistake fails loudly instead of writing to the disk.
    static std::string MemoryRoot(int index) { return "/dev/null/gloomhold-sim-" + std::to_string(index); }

    bool inMemory_;
    std::string path_;
    std::unique_ptr<platform::MemoryFolder> memory_;
};

// The moment day `day` (from 0) of play starts: the policy's time of day on the world's calendar.
platform::DateTime DayStart(int day, int startMinutes) {
    // Noon of the day, then its midnight: where the clocks change, a day is not always 24 hours.
    const platform::DateTime first = platform::Clock::FromLocal(2026, 1, 1);
    return first.AddSeconds(day * 86400.0 + 43200.0).Date().AddMinutes(startMinutes);
}

// Each start of the game is a world of its own, with random streams of its own: the first one's
// from the hero's seed, as a hero played without a break has it.
std::uint64_t DaySeed(std::uint64_t seed, int day) {
    return seed + static_cast<std::uint64_t>(day) * 0x9E3779B97F4A7C15ull;
}

constexpr int kMainScene = 1;
constexpr int kBetweenScene = 2;
constexpr int kFightScene = 3;
// A fight that runs this long without an end is a fault of its own.
constexpr std::uint64_t kStuckFrames = 30 * 60 * 60;

}  // namespace

namespace detail {

HeroPlay::HeroPlay(const HeroOptions& options)
    : options_(options), actions_(frame_, trail_, [this] { RunOneFrame(); }) {
    totalFrames_ = static_cast<std::uint64_t>(options.hours * 3600 * kFps + 0.5);
    result_.record.index = options.index;
    result_.record.seed = options.seed;
}

HeroResult HeroPlay::Play() {
    HeroFolder folder(options_.tempBase, options_.index);
    host::HostOptions world;
    world.dataDir = folder.Path();
    world.configFile = folder.Path() + "/settings.toml";
    world.assetsDir = options_.assetsDir;
    world.virtualClock = true;
    world.logFile = false;
    world.cacheLayouts = true;
    world.files = folder.Files();
    const Policy& policy = options_.policy;
    const auto here = [this] { return static_cast<int>(frame_ / kFramesPerHour) + 1; };
    try {
        int day = 0;
        for (;;) {
            const platform::DateTime start = DayStart(day, policy.dayStartMinutes);
            world.seed = DaySeed(options_.seed, day);
            world.clockStart = start;
            double played = 0;
            {
                host::GameHost game(world);
                loop_ = &game.Loop();
                actions_.Attach(game.Loop());
                PlayDay(day);
                played = game.Loop().Clock().time;
                lastPlayed_ = PlayerData::SaveRecord();
                loop_ = nullptr;
            }
            // The game is closed until the next day's start that comes after the player quit.
            const platform::DateTime quit = start.AddSeconds(played);
            do {
                ++day;
            } while (DayStart(day, policy.dayStartMinutes) <= quit);
        }
    } catch (const TimeUp&) {
    } catch (const BreachFound& breach) {
        result_.record.breach = Breach{here(), frame_, breach.what, trail_.Lines()};
    } catch (const BotErrorFound& error) {
        result_.record.botError = Breach{here(), frame_, error.what, trail_.Lines()};
    } catch (const host::ConsoleFailure& failure) {
        // The console refused a line the bot ran: a control the screen does not have or show.
        result_.record.botError =
            Breach{here(), frame_, std::string("a press failed: ") + failure.what(), trail_.Lines()};
    }
    loop_ = nullptr;
    result_.record.frames = frame_;
    result_.record.actions = actions_.Counts();
    return std::move(result_);
}

void HeroPlay::PlayDay(int day) {
    errorsAtStart_ = engine::CallbackErrorCount();
    lastScene_ = engine::Scenes::Current();
    sceneSince_ = frame_;
    heroLoaded_ = false;
    actions_.ChooseSlot(1);
    heroLoaded_ = true;
    if (day == 0) {
        // The standing choice is kept in the settings file, for the days after too.
        actions_.SetAutoFight(options_.policy.autoFight);
        for (const platform::Guid& id : HeldIds()) {
            expected_.insert(id);
            ++itemsIn_;
        }
        TallyStart(result_.record.tally);
        CheckItems("at the start");
    } else {
        CheckLoadedAs(std::move(*lastPlayed_), " when the game is started again", true);
        lastPlayed_.reset();
        CheckItems("when the game is started again");
    }
    lastCoins_ = PlayerData::Coins();
    NoteProgress();
    const double hoursPerDay = options_.policy.hoursPerDay;
    dayEnd_ = hoursPerDay > 0 ? frame_ + static_cast<std::uint64_t>(hoursPerDay * 3600 * kFps + 0.5)
                              : std::numeric_limits<std::uint64_t>::max();
    for (;;) {
        if (engine::Scenes::Current() == kMainScene && !runOpen_) {
            // The player quits between runs, on the main screen, as the screens have saved the hero.
            if (frame_ >= dayEnd_) return;
            if (!BotTurn()) {
                // Nothing to start: the player looks at the screen for a second.
                for (int i = 0; i < static_cast<int>(kFps); ++i)
                    RunOneFrame();
                continue;
            }
        }
        RunOneFrame();
    }
}

void HeroPlay::RunOneFrame() {
    if (frame_ >= totalFrames_) throw TimeUp{};
    if (options_.stop && options_.stop->load(std::memory_order_relaxed)) throw SimInterrupted();
    // Against the scene of the last frame: an action's switch (the action button's) is applied at
    // once, between frames, and is seen here with the frame after it.
    const int before = lastScene_;
    loop_->RunFrame(1.0 / kFps);
    ++frame_;
    const int after = engine::Scenes::Current();
    if (before != after) {
        lastScene_ = after;
        sceneSince_ = frame_;
        Observe(before, after);
    } else if (after != kMainScene && frame_ - sceneSince_ > kStuckFrames) {
        throw BreachFound{"scene " + std::to_string(after) + " ran 30 minutes of game time without an end"};
    }
    CheckErrors();
    if (heroLoaded_) CheckCounters();
    if (options_.watch && !options_.watch(*loop_)) throw TimeUp{};
    if (frame_ % kFramesPerHour == 0) TakeSample();
}

void HeroPlay::Observe(int before, int after) {
    if (after == kBetweenScene && before != kFightScene) {
        runOpen_ = true;
        runTower_ = GlobalData::FightType() == "2";
        const auto encounter = GlobalClass::MonsterData::CurrentMonster();
        runStrong_ = !runTower_ && encounter && (encounter->Category == 0 || encounter->Category == 1);
        runFights_ = 0;
        runFloors_ = 0;
        runLoot_.clear();
        runExperience_ = 0;
        lastResult_.clear();
        // The screen has made its set-up in this frame, the run length with it; the encounter does
        // not change while the run lasts.
        engine::Scene* scene = loop_->CurrentScene();
        const auto* readiness =
            scene ? dynamic_cast<const screens::FightReadiness*>(scene->FindBehaviour("FightReadiness"))
                  : nullptr;
        runLength_ = readiness ? readiness->length : 0;
        TallyRunStart(result_.record.tally, runTower_);
        if (!GlobalData::CurrentAutoSwitch()) actions_.ToggleAutoFight();
        return;
    }
    if (after == kFightScene) {
        fightLevel_ = GlobalClass::MapData::CurrentMap().Level;
        fightHeroLevel_ = PlayerData::Level();
        return;
    }
    if (before == kFightScene && after == kBetweenScene) {
        ++runFights_;
        lastResult_ = GlobalData::Fightresult().value_or("");
        // Tower floors have a table of their own.
        Outcome scratch;
        Outcome& outcome = runTower_ ? scratch : result_.fights[{fightLevel_, fightHeroLevel_}];
        if (lastResult_ == "1") {
            ++outcome.won;
            if (runTower_) ++runFloors_;
        } else {
            ++outcome.lost;
            ++now_.deaths;
            TallyDeath(result_.record.tally);
        }
        runLoot_.clear();
        for (const ItemPtr& item : GlobalData::Current())
            if (item) runLoot_.push_back(item->itemId);
        runExperience_ = GlobalData::TotalExperience();
        if (!GlobalData::CurrentAutoSwitch()) actions_.ToggleAutoFight();
        return;
    }
    if (before == kBetweenScene && after == kMainScene && runOpen_) OnRunEnd();
}

void HeroPlay::OnRunEnd() {
    runOpen_ = false;
    // An ordinary run pays when its last fight was won or when every fight of it was fought; a
    // tower run always pays what it gathered.
    const bool paid = runTower_ || lastResult_ == "1" || runFights_ >= runLength_;
    if (paid) {
        for (const platform::Guid& id : runLoot_) {
            expected_.insert(id);
            ++itemsIn_;
        }
        now_.experience += runExperience_;
        ++now_.runsWon;
    } else {
        ++now_.runsLost;
        // A lost boss or special says little about the map's other groups: the bot leaves such
        // groups alone for a few levels instead of stepping down.
        if (runStrong_) {
            strongAgainAt_ = PlayerData::Level() + options_.policy.bossRetryLevels;
        } else if (!runTower_) {
            ++lossesInRow_;
        }
    }
    // The bot's memory of its results: step a map down after losses in a row, back up after a
    // number of wins there.
    if (paid && !runTower_) {
        lossesInRow_ = 0;
        if (hold_ > 0) {
            --hold_;
        } else if (retreat_ > 0) {
            --retreat_;
            hold_ = options_.policy.holdAfterRetreat;
        }
    } else if (!paid && !runStrong_ && lossesInRow_ >= options_.policy.retreatAfterLosses) {
        ++retreat_;
        lossesInRow_ = 0;
        hold_ = options_.policy.holdAfterRetreat;
    }
    TallyRunEnd(result_.record.tally, paid, runFloors_, lastCoins_);
    SyncCoins();
    if (runTower_) ++result_.towerFloors[runFloors_];
    PlantFault();
    CheckItems("after a run");
    CheckSaveReloads();
    NoteProgress();
}

void HeroPlay::PlantFault() {
    if (options_.plantFromHour <= 0 || planted_ ||
        frame_ < static_cast<std::uint64_t>(options_.plantFromHour - 1) * kFramesPerHour)
        return;
    switch (options_.plant) {
        case HeroOptions::Plant::LostItem:
            if (PlayerData::BackpackManager().Size() == 0) return;
            PlayerData::BackpackManager().Remove(std::string(PlayerData::BackpackManager().begin()->key));
            break;
        case HeroOptions::Plant::OlderSave: {
            // The slot's file of an earlier run's end, once it differs from this one's (the backup
            // is often the same save made twice).
            const std::string save = engine::Folders::Data() + "/playerdata_1.sav";
            std::vector<std::uint8_t> now = platform::ReadFileBytes(save);
            if (olderSave_.empty() || olderSave_ == now) {
                olderSave_ = std::move(now);
                return;
            }
            platform::WriteFileAtomically(save, olderSave_);
            break;
        }
        case HeroOptions::Plant::MissingControl:
            planted_ = true;
            actions_.Run("press @NoSuchControl");
            break;
    }
    planted_ = true;
}

void HeroPlay::TakeSample() {
    HourSample s = now_;
    s.level = PlayerData::Level();
    s.coins = PlayerData::Coins();
    s.area = PlayerData::CurrentArea();
    auto countItem = [&s](const Item& item) {
        if (const auto* equipment = dynamic_cast<const Equipment*>(&item)) {
            if (equipment->itemLevel == 0 && !equipment->itemName) return;
            const int grade = std::clamp(equipment->equipmentGrade, 0, kGradeColumns - 2);
            ++s.itemsByGrade[static_cast<std::size_t>(grade) + 1];
        } else {
            ++s.itemsByGrade[0];
        }
    };
    for (const auto& e : PlayerData::EquippedItems())
        if (e.value && e.value->itemLevel != 0) countItem(*e.value);
    for (const auto& e : PlayerData::BackpackManager())
        if (e.value) countItem(*e.value);
    for (const auto& e : PlayerData::Warehouses())
        if (e.value) countItem(*e.value);
    TallyHour(result_.record.tally, s);
    result_.record.hours.push_back(s);
}

void HeroPlay::SyncCoins() {
    const int coins = PlayerData::Coins();
    if (coins > lastCoins_) now_.coinsGained += coins - lastCoins_;
    lastCoins_ = coins;
}

void HeroPlay::NoteProgress() {
    const long long second = static_cast<long long>(frame_ / static_cast<std::uint64_t>(kFps));
    result_.record.levelReachedAt.try_emplace(PlayerData::Level(), second);
    result_.record.areaReachedAt.try_emplace(PlayerData::CurrentArea(), second);
}

// ---- checks --------------------------------------------------------------------------------

void HeroPlay::CheckErrors() {
    if (engine::CallbackErrorCount() != errorsAtStart_)
        throw BreachFound{"the engine caught an error: " + engine::LastCallbackError()};
}

void HeroPlay::CheckCounters() {
    // Every frame one test for all of them (a negative int sets the sign bit of their or), with no
    // table; the table below is made only when one went negative. The hero's counters are read
    // from its record, where their getters read them, in one call for all six.
    const auto& hero = PlayerData::SaveRecord();
    const GlobalData::Counters run = GlobalData::RunCounters();
    const int signs = hero.coins | hero.currentExp | (hero.level - 1) | hero.RemainingAttributePoints |
                      hero.RemainingSkillPoints | hero.playerOtherInfo.TrialTowerTimes | run.TotalExperience |
                      run.CurrentCoins | run.readinessIndex;
    if (signs >= 0 && static_cast<long long>(run.KillCountSlider) >= 0) [[likely]]
        return;
    struct Counter {
        const char* name;
        long long value;
    };
    const Counter counters[] = {
        {"coins", PlayerData::Coins()},
        {"experience", PlayerData::CurrentExp()},
        {"level", PlayerData::Level() - 1},
        {"attribute points", PlayerData::RemainingAttributePoints()},
        {"skill points", PlayerData::RemainingSkillPoints()},
        {"tower tries", PlayerData::PlayerOtherInfo().TrialTowerTimes},
        {"run experience", GlobalData::TotalExperience()},
        {"run coins", GlobalData::CurrentCoins()},
        {"fights of the run", GlobalData::readinessIndex()},
        {"kill count", static_cast<long long>(GlobalData::KillCountSlider())},
    };
    for (const Counter& c : counters)
        if (c.value < 0)
            throw BreachFound{std::string(c.name) + " went negative: " + std::to_string(c.value)};
}

IdMultiset HeroPlay::HeldIds() const {
    IdMultiset held;
    for (const auto& e : PlayerData::EquippedItems())
        if (e.value && e.value->itemLevel != 0) held.insert(e.value->itemId);
    for (const auto& e : PlayerData::BackpackManager())
        if (e.value) held.insert(e.value->itemId);
    for (const auto& e : PlayerData::Warehouses())
        if (e.value) held.insert(e.value->itemId);
    return held;
}

void HeroPlay::CheckItems(const char* when) {
    const IdMultiset held = HeldIds();
    for (auto it = held.begin(); it != held.end(); it = held.upper_bound(*it))
        if (held.count(*it) > 1)
            throw BreachFound{std::string("item ") + it->ToString() + " is held twice " + when};
    for (const platform::Guid& id : expected_)
        if (!held.count(id))
            throw BreachFound{std::string("item ") + id.ToString() + " was lost " + when + " (in " +
                              std::to_string(itemsIn_) + ", sold " + std::to_string(itemsSold_) + ", held " +
                              std::to_string(held.size()) + ")"};
    for (const platform::Guid& id : held)
        if (!expected_.count(id))
            throw BreachFound{std::string("item ") + id.ToString() + " appeared from nowhere " + when};
}

// A hero in its save-file form, every value formatted anew: nothing the writer kept for the saves
// can stand in for a value.
static std::string HeroText(const GlobalClass::PlayerSaveData::PlayerData& hero) {
    return GlobalClass::WriteSaveText(hero, engine::Settings::Current().TypeModule(),
                                      GlobalClass::SaveTextReuse::Fresh);
}

// The slot is read back as the save-slot screen reads it, and the hero must come back as it was,
// as that load takes it on today's date (a new date gives the tower its tries again): the same
// save-file form, field for field. The load is called as the console's `call` calls it, without a
// console and its parsing for each check.
void HeroPlay::CheckSaveReloads() {
    // The records themselves stay alive in the copy while the load replaces the hero in play.
    GlobalClass::PlayerSaveData::PlayerData before = PlayerData::SaveRecord();
    const std::uint64_t errorsBefore = engine::CallbackErrorCount();
    try {
        PlayerData::LoadPlayerData(1);
        loop_->ApplyPendingScene();
    } catch (const std::exception& e) {
        throw BreachFound{std::string("the slot does not load: ") + e.what()};
    }
    if (engine::CallbackErrorCount() != errorsBefore)
        throw BreachFound{"the slot does not load: " + engine::LastCallbackError()};
    CheckLoadedAs(std::move(before), "", false);
}

// The loaded hero is set aside while `expected` is taken as the game takes a loaded hero (its rules
// for a new date) and, after a start of the game, as the save-slot screen enters the game with it;
// then the loaded hero is put back, so the hero in play is the one the slot gave.
//
// The two heroes are compared by their save prints, which hold every value their save texts are
// written from, exactly: equal prints, equal texts, and the other way round. Neither side goes
// through the text the writer keeps for the saves, so a kept text gone stale in the file reads back
// as a hero unlike the one in play. A hero the writer would refuse is written to say why, as before.
// The texts are only written for the message of a hero that does not come back.
void HeroPlay::CheckLoadedAs(GlobalClass::PlayerSaveData::PlayerData expected, const char* when,
                             bool enteredGame) {
    GlobalClass::PlayerSaveData::PlayerData loaded = PlayerData::SaveRecord();
    PlayerData::TakeHero(std::move(expected));
    // The save-slot screen works the derived attributes out afresh as it enters the game: a passive
    // skill learned since the last time they were takes effect then.
    if (enteredGame) PlayerData::CalculateAdvancedAttributes();
    const GlobalClass::PlayerSaveData::PlayerData& wanted = PlayerData::SaveRecord();
    const std::optional<GlobalClass::SavePrint> print = GlobalClass::SavePrint::Of(wanted);
    const bool same = print ? print->Matches(loaded) : HeroText(wanted) == HeroText(loaded);
    if (same) {
        PlayerData::TakeHero(std::move(loaded));
        return;
    }
    const std::string was = HeroText(wanted);
    const std::string after = HeroText(loaded);
    std::size_t at = 0;
    while (at < was.size() && at < after.size() && was[at] == after[at])
        ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    throw BreachFound{"the save does not reload to an equal hero" + std::string(when) + ": at byte " +
                      std::to_string(at) + ", was \"" + was.substr(from, 160) + "\", reads back \"" +
                      after.substr(from, 160) + "\""};
}

}  // namespace detail

HeroResult PlayHero(const HeroOptions& options) {
    return detail::HeroPlay(options).Play();
}

}  // namespace sim
