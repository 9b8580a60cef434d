#include "Game/ExploreChain.h"

#include <utility>

#include "Engine/Records.h"
#include "Engine/World.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"

namespace GlobalClass {

ExploreChain::State& ExploreChain::S() {
    return engine::WorldState<State>(&ExploreChain::Setup);
}

void ExploreChain::Setup(State&) {}

void ExploreChain::RunStarted(int position, std::uint64_t pressesNow) {
    State& s = S();
    s.active = true;
    s.runInPlay = true;
    s.nextDue = false;
    s.listDealt = false;
    s.foughtPosition = position;
    s.pressesSeen = pressesNow;
    s.notice.reset();
    s.ended.reset();
}

void ExploreChain::Stop(ChainStop why) {
    State& s = S();
    if (!s.active) return;
    s = State{};
    s.notice = why;
    s.ended = why;
    // The slot's last save was made while the chain ran and says so; saved again it says the hero
    // stands still, so a restart plays no time away for a chain the player (or a loss) had ended.
    PlayerData::SavePlayerData();
}

std::optional<ChainStop> ExploreChain::TakeNotice() {
    return std::exchange(S().notice, std::nullopt);
}

std::string_view ExploreChain::StopText(ChainStop why) {
    // Short enough for the hero's notice line beside the coins.
    switch (why) {
        case ChainStop::Lost:
            return "持续探索已停止：战斗失败";
        case ChainStop::BackpackFull:
            return "持续探索已停止：背包已满";
        case ChainStop::Pressed:
            return "持续探索已停止：手动操作";
        case ChainStop::Tower:
            return "持续探索已停止：无尽之塔";
        case ChainStop::SafeMap:
            return "持续探索已停止：安全区域";
        case ChainStop::NothingToFight:
            return "持续探索已停止：无可挑战";
    }
    return "持续探索已停止";
}

void ExploreChain::RegisterConsole() {
    engine::RecordRegistry::Global().Add("ExploreChain").View([] {
        const State& s = S();
        platform::Json j = platform::Json::object();
        j["active"] = s.active;
        j["nextDue"] = s.nextDue;
        j["nextPosition"] = s.nextPosition;
        j["notice"] = s.notice ? platform::Json(std::string(StopText(*s.notice))) : platform::Json();
        return j;
    });
}

}  // namespace GlobalClass
