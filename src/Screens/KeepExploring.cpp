#include "Screens/KeepExploring.h"

#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Settings.h"
#include "Game/ExploreChain.h"
#include "Game/MapData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Game/RunResult.h"

namespace screens {

using GlobalClass::ChainStop;
using GlobalClass::ExploreChain;
using GlobalClass::RunPayout;
using GlobalClass::RunResult;

namespace {

bool PlayerPressed() {
    const engine::GameLoop* loop = engine::GameLoop::Current();
    return loop && loop->PressCount() != ExploreChain::S().pressesSeen;
}

bool BackpackOverLimit() {
    const int limit = engine::Settings::Current().KeepExploringBackpack();
    return limit > 0 && GlobalClass::PlayerData::BackpackManager().Size() > static_cast<std::size_t>(limit);
}

}  // namespace

// ---- engine callbacks ----------------------------------------------------------------------

void KeepExploring::Start() {
    if (ExploreChain::S().runInPlay) LookAtTheRunThatEnded();
}

void KeepExploring::Update() {
    ExploreChain::State& chain = ExploreChain::S();
    if (!chain.active) return;
    if (PlayerPressed()) {
        ExploreChain::Stop(ChainStop::Pressed);
        return;
    }
    // The panel closes by itself after a run fought automatically, and every run of a chain is.
    if (chain.nextDue && !RunResult::Pending()) StartNextRun();
}

// ---- the chain -------------------------------------------------------------------------------

void KeepExploring::LookAtTheRunThatEnded() {
    ExploreChain::State& chain = ExploreChain::S();
    chain.runInPlay = false;
    const auto& result = RunResult::Last();
    const engine::Settings& settings = engine::Settings::Current();
    if (!result || result->ending == RunPayout::Ending::Tower) {
        ExploreChain::Stop(ChainStop::Tower);
    } else if (GlobalClass::MapData::CurrentMap().MapType != "1") {
        ExploreChain::Stop(ChainStop::SafeMap);
    } else if (PlayerPressed()) {
        ExploreChain::Stop(ChainStop::Pressed);
    } else if (result->ending == RunPayout::Ending::Lost && settings.KeepExploringStopsAfterLoss()) {
        ExploreChain::Stop(ChainStop::Lost);
    } else if (BackpackOverLimit()) {
        ExploreChain::Stop(ChainStop::BackpackFull);
    } else {
        chain.nextDue = true;
        // A group beaten has left the list, so the next one has moved up into its place.
        chain.nextPosition = chain.foughtPosition + (result->ending == RunPayout::Ending::Won ? 0 : 1);
    }
}

void KeepExploring::StartNextRun() {
    engine::GameLoop& loop = *engine::GameLoop::Current();
    ExploreChain::State& chain = ExploreChain::S();
    std::size_t position = static_cast<std::size_t>(chain.nextPosition);
    // A list used up (or beaten to the last group) is dealt anew, as the refresh button deals it; its
    // groups' buttons show in the screen's next frame, and the next group is pressed then, as the
    // player would press it once it shows.
    if (position >= GlobalClass::MonsterData::CurrentMonsterList().size() && !chain.listDealt) {
        loop.Press(*refreshButton);
        chain.listDealt = true;
        chain.nextPosition = 0;
        chain.pressesSeen = loop.PressCount();
        return;
    }
    chain.nextDue = false;
    chain.listDealt = false;
    const bool pressed =
        position < groupButtons.size() && loop.Press(*groupButtons[position]) && loop.Press(*actionButton);
    // The action button's press begins the next run of the chain (MainScene::NextSenceChange); what
    // was pressed on the way is the chain's own.
    chain.pressesSeen = loop.PressCount();
    if (!pressed || !chain.runInPlay) ExploreChain::Stop(ChainStop::NothingToFight);
}

void KeepExploring::Register() {
    GlobalClass::ExploreChain::RegisterConsole();
    engine::BehaviourRegistry::Global()
        .Add<KeepExploring>("KeepExploring")
        .Field("groupButtons", &KeepExploring::groupButtons)
        .Field("refreshButton", &KeepExploring::refreshButton)
        .Field("actionButton", &KeepExploring::actionButton);
}

}  // namespace screens
