/*
 * Records how the latest run ended, in state kept per game world, and adds it to a running tally.
 * For a paid run the caller takes BeforePayout, hands out the gains, then passes the same record
 * to AfterPayout, which completes and files it; Dropped files a loss in one step. Either way the
 * earlier result is replaced, looked at or not. Dismissing the panel clears only the pending copy,
 * while the last result and the tally stay.
 */
#include "Game/RunResult.h"

#include <algorithm>
#include <utility>

#include "Engine/Records.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Game/HeroProgress.h"
#include "Game/ItemShow.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Model/Item.h"
#include "Platform/Json.h"

namespace GlobalClass {

struct RunResult::State {
    std::optional<RunPayout> last;
    std::optional<RunPayout> pending;
    // Separate from pending: dismissing the panel leaves an untaken notice waiting, and taking the
    // notice leaves the panel up.
    bool noticeWaiting = false;
    RunTally tally;
};

RunResult::State& RunResult::S() {
    return engine::WorldState<State>(&RunResult::Setup);
}

// Nothing to prepare, since the member initialisers already give the empty state.
void RunResult::Setup(State&) {}

namespace {

std::string_view LootColour(const Item& item) {
    if (const auto* equipment = dynamic_cast<const Equipment*>(&item))
        return ItemShow::GradeColor(equipment->equipmentGrade);
    return "white";
}

// The number AfterPayout counts the item under in lootByGrade; anything that is not Equipment
// shares -1.
int LootGrade(const Item& item) {
    const auto* equipment = dynamic_cast<const Equipment*>(&item);
    return equipment ? equipment->equipmentGrade : -1;
}

}  // namespace

// Must run before the payout: the level and open area read here are what AfterPayout compares the
// hero with, so a later call would hide a level-up or a new area.
RunPayout RunResult::BeforePayout() {
    RunPayout payout;
    const bool tower = GlobalData::FightType() == "2";
    // Lost is never chosen here, because a run without a payout goes through Dropped.
    payout.ending = tower ? RunPayout::Ending::Tower : RunPayout::Ending::Won;
    // The floor in play is the one lost, or the one past the top after the fiftieth.
    if (tower) payout.towerFloors = std::max(GlobalData::TowerLevel() - 1, 0);
    payout.experience = GlobalData::TotalExperience();
    payout.coins = GlobalData::CurrentCoins();
    for (const ItemPtr& item : GlobalData::Current()) {
        if (!item) continue;
        payout.loot.push_back(
            RunLoot{item->itemName.value_or(""), std::string(LootColour(*item)), LootGrade(*item)});
    }
    payout.levelBefore = PlayerData::Level();
    payout.allowAreaBefore = PlayerData::AllowArea();
    const CurrentMonsterPtr encounter = MonsterData::CurrentMonster();
    // Stays false on a tower run, and also when there is no current monster to look at.
    payout.bossBeaten = !tower && encounter && encounter->Category == 0;
    payout.automatic = GlobalData::CurrentAutoSwitch();
    return payout;
}

// Must run after the payout, and once for each, as every call adds to the tally.
void RunResult::AfterPayout(RunPayout payout) {
    payout.levelAfter = PlayerData::Level();
    payout.allowAreaAfter = PlayerData::AllowArea();
    payout.pointsWaiting = AttributePointsWaiting();
    State& s = S();
    RunTally& tally = s.tally;
    // Anything but Tower counts as won, so a lost run must not be passed in here.
    ++(payout.ending == RunPayout::Ending::Tower ? tally.tower : tally.won);
    tally.experience += payout.experience;
    tally.coins += payout.coins;
    for (const RunLoot& loot : payout.loot)
        ++tally.lootByGrade[loot.grade];
    // Assigned, not merged: a payout that brings no new level or area also clears a notice left
    // untaken from the run before.
    s.noticeWaiting = payout.levelAfter > payout.levelBefore || AreaOpened(payout) != 0;
    // The copy comes first, because the move on the next line empties the payout's loot.
    s.last = payout;
    s.pending = std::move(payout);
}

// Experience, coins and loot keep their zero and empty defaults, and before and after hold the
// same values, so AreaOpened gives 0 for a dropped run.
void RunResult::Dropped() {
    RunPayout payout;
    payout.ending = RunPayout::Ending::Lost;
    payout.levelBefore = payout.levelAfter = PlayerData::Level();
    payout.allowAreaBefore = payout.allowAreaAfter = PlayerData::AllowArea();
    payout.pointsWaiting = AttributePointsWaiting();
    payout.automatic = GlobalData::CurrentAutoSwitch();
    State& s = S();
    ++s.tally.lost;
    s.noticeWaiting = false;
    s.last = payout;
    s.pending = std::move(payout);
}

// Gives the highest area now open, not how many opened: from 3 to 5 gives 5, and 5 to 5 gives 0.
int RunResult::AreaOpened(const RunPayout& payout) {
    return payout.allowAreaAfter > payout.allowAreaBefore ? payout.allowAreaAfter : 0;
}

const std::optional<RunPayout>& RunResult::Pending() {
    return S().pending;
}

void RunResult::Dismiss() {
    S().pending.reset();
}

bool RunResult::TakeNotice() {
    // Reads and clears the flag in one step, so a second call gets false until another payout sets
    // it.
    return std::exchange(S().noticeWaiting, false);
}

const RunTally& RunResult::Tally() {
    return S().tally;
}

const std::optional<RunPayout>& RunResult::Last() {
    return S().last;
}

namespace {

platform::Json PayoutJson(const RunPayout& p) {
    platform::Json j = platform::Json::object();
    j["ending"] = p.ending == RunPayout::Ending::Won    ? "won"
                  : p.ending == RunPayout::Ending::Lost ? "lost"
                                                        : "tower";
    j["towerFloors"] = p.towerFloors;
    j["experience"] = p.experience;
    j["levelBefore"] = p.levelBefore;
    j["levelAfter"] = p.levelAfter;
    j["pointsWaiting"] = p.pointsWaiting;
    j["coins"] = p.coins;
    platform::Json loot = platform::Json::array();
    for (const RunLoot& item : p.loot)
        loot.push_back(platform::Json::array({item.name, item.colour}));
    j["loot"] = std::move(loot);
    j["bossBeaten"] = p.bossBeaten;
    j["allowAreaBefore"] = p.allowAreaBefore;
    j["allowAreaAfter"] = p.allowAreaAfter;
    j["automatic"] = p.automatic;
    return j;
}

}  // namespace

void RunResult::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("RunResult")
        .View([] {
            const State& s = S();
            platform::Json j = platform::Json::object();
            j["Last"] = s.last ? PayoutJson(*s.last) : platform::Json();
            // A flag is enough, since a pending result is always the same payout as Last.
            j["Pending"] = s.pending.has_value();
            return j;
        })
        .Op("Dismiss", &RunResult::Dismiss);
}

}  // namespace GlobalClass
