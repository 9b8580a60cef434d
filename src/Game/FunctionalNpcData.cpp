#include "Game/FunctionalNpcData.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Engine/Errors.h"
#include "Engine/GameLoop.h"
#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Game/ConsoleGlue.h"
#include "Game/DenseKeys.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/PlayerData.h"
#include "Save/PlayerJson.h"

namespace GlobalClass {

Npc::Npc(int npcId, std::string npcName, int npcType, int belongArea)
    : NpcId(npcId), NpcName(std::move(npcName)), NpcType(npcType), BelongArea(belongArea) {}

platform::Json NpcToJson(const Npc& npc) {
    platform::Json j = platform::Json::object();
    j["NpcId"] = npc.NpcId;
    j["NpcName"] = npc.NpcName;
    j["NpcType"] = npc.NpcType;
    j["BelongArea"] = npc.BelongArea;
    return j;
}

struct FunctionalNpcData::State {
    std::vector<Npc> npcList;
    Npc CurrentNpc;
    std::vector<Npc> currentNpcList;
    engine::OrderedMap<ItemPtr> availableItems;
    platform::DateTime nextRefreshTime;
    StockTimer RefreshTimer;
};

namespace {

constexpr double kStockMinutes = 30;

}  // namespace

FunctionalNpcData::State& FunctionalNpcData::S() {
    return engine::WorldState<State>(&FunctionalNpcData::Setup);
}

void FunctionalNpcData::Setup(State& s) {
    // The characters first; the merchants' stock, made from them and the hero, follows them here.
    s.npcList.clear();
    s.currentNpcList.clear();
    CreateNpcList(s.npcList);
    s.availableItems = GenerateAvailableItems();
    const platform::DateTime now = platform::Clock::Now();
    s.nextRefreshTime = now.AddMinutes(kStockMinutes);
    // The first check is due at once; Tick runs it between the next two frames.
    s.RefreshTimer.nextCheck = now;
}

void FunctionalNpcData::CreateNpcList(std::vector<Npc>& npcs) {
    // Each area's teleporter, merchant and warehouse keeper in that order; the tower comes last, so
    // area 1 lists it fourth.
    // clang-format off
    npcs = {
        // id, name, type, area
        {1, "阿尔德林", 1, 1},
        {2, "格雷西亚", 2, 1},
        {3, "莎拉琳", 3, 1},
        {4, "伊莉娅", 1, 2},
        {5, "亚伦", 2, 2},
        {6, "维多利亚", 3, 2},
        {7, "卡罗琳", 1, 3},
        {8, "格雷格", 2, 3},
        {9, "弗雷德里克", 3, 3},
        {10, "塞菲罗斯", 1, 4},
        {11, "艾薇娜", 2, 4},
        {12, "马克思", 3, 4},
        {13, "尤里斯", 1, 5},
        {14, "艾琳娜", 2, 5},
        {15, "费奥娜", 3, 5},
        {16, "雅典娜", 1, 6},
        {17, "埃德蒙", 2, 6},
        {18, "亚历山德拉", 3, 6},
        {101, "无尽之塔", 4, 1},
    };
    // clang-format on
}

const std::vector<Npc>& FunctionalNpcData::NpcList() {
    return S().npcList;
}

const std::vector<Npc>& FunctionalNpcData::CurrentnpcList() {
    return S().currentNpcList;
}

const Npc& FunctionalNpcData::CurrentNpc() {
    return S().CurrentNpc;
}

void FunctionalNpcData::FilteredNpccreate(int belogArea) {
    State& s = S();
    s.currentNpcList.clear();
    for (const Npc& npc : s.npcList)
        if (npc.BelongArea == belogArea) s.currentNpcList.push_back(npc);
}

void FunctionalNpcData::GetCurrentNpc(int npcindex) {
    State& s = S();
    if (npcindex < 0 || static_cast<std::size_t>(npcindex) >= s.currentNpcList.size()) {
        throw engine::DataError("FunctionalNpcData.GetCurrentNpc: no character at position " +
                                std::to_string(npcindex) + " (the area lists " +
                                std::to_string(s.currentNpcList.size()) + ")");
    }
    s.CurrentNpc = s.currentNpcList[static_cast<std::size_t>(npcindex)];
}

// ---- the merchants' stock -------------------------------------------------------------------

engine::OrderedMap<ItemPtr>& FunctionalNpcData::availableItems() {
    return S().availableItems;
}

const platform::DateTime& FunctionalNpcData::nextRefreshTime() {
    return S().nextRefreshTime;
}

const FunctionalNpcData::StockTimer& FunctionalNpcData::RefreshTimer() {
    return S().RefreshTimer;
}

engine::OrderedMap<ItemPtr>& FunctionalNpcData::GetAvailableItems() {
    return S().availableItems;
}

engine::OrderedMap<ItemPtr> FunctionalNpcData::GenerateAvailableItems() {
    std::vector<ItemPtr> list;
    ItemManager().CreateShopItems(list, PlayerData::Level());
    engine::OrderedMap<ItemPtr> stock;
    for (ItemPtr& item : list)
        stock.Add(std::to_string(stock.Size()), std::move(item));
    return stock;
}

void FunctionalNpcData::RemoveShopItem(const platform::Guid& currentItemId) {
    engine::OrderedMap<ItemPtr> stock;
    for (const auto& e : GlobalData::CurrentItem())
        if (!(e.value && e.value->itemId == currentItemId)) stock.Add(e.key, e.value);
    S().availableItems = std::move(stock);
    RefreshShopItem();
}

void FunctionalNpcData::RefreshShopItem() {
    RenumberDense(S().availableItems);
}

std::chrono::microseconds FunctionalNpcData::GetTimeUntilNextRefresh() {
    return S().nextRefreshTime - platform::Clock::Now();
}

void FunctionalNpcData::CheckRefreshItems() {
    if (platform::Clock::Now() >= S().nextRefreshTime) RefreshItems();
}

void FunctionalNpcData::RefreshItems() {
    State& s = S();
    // Whole: whatever was left unsold is gone.
    s.availableItems = GenerateAvailableItems();
    s.nextRefreshTime = platform::Clock::Now().AddMinutes(kStockMinutes);
}

bool FunctionalNpcData::Tick() {
    // A world without a stock has nothing to refresh; the check must not build the record itself.
    if (!engine::IsWorldStateBuilt<State>()) return false;
    StockTimer& timer = S().RefreshTimer;
    // Asked every frame and due once a minute: the instant alone tells whether it is due.
    const std::int64_t nowMicroseconds = platform::Clock::NowUtcMicroseconds();
    const bool due = nowMicroseconds >= timer.nextCheck.utcMicroseconds;
    if (due) {
        const platform::DateTime now = platform::Clock::Now();
        CheckRefreshItems();
        // The checks stay on the minute grid of the first one; after a long pause (the game in the
        // background) one check stands for all the missed minutes.
        const auto period = std::chrono::duration_cast<std::chrono::microseconds>(timer.period);
        const auto missed = (now - timer.nextCheck) / period;
        timer.nextCheck =
            timer.nextCheck.AddSeconds(std::chrono::duration<double>(period * (missed + 1)).count());
    }
    // A window that sleeps while nothing moves wakes for the next check.
    engine::Time::WantFrameWithin(static_cast<double>(timer.nextCheck.utcMicroseconds - nowMicroseconds) /
                                  1e6);
    return due;
}

// ---- console -------------------------------------------------------------------------------

namespace {

platform::Json StockJson(const engine::OrderedMap<ItemPtr>& stock) {
    return ItemMapToJson(stock, engine::Settings::Current().TypeModule());
}

platform::Json NpcsJson(const std::vector<Npc>& npcs) {
    platform::Json j = platform::Json::array();
    for (const Npc& npc : npcs)
        j.push_back(NpcToJson(npc));
    return j;
}

}  // namespace

void FunctionalNpcData::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("FunctionalNpcData")
        .View([] {
            const State& s = S();
            platform::Json j = platform::Json::object();
            j["NpcList"] = NpcsJson(s.npcList);
            j["CurrentNpc"] = NpcToJson(s.CurrentNpc);
            j["CurrentnpcList"] = NpcsJson(s.currentNpcList);
            j["availableItems"] = StockJson(s.availableItems);
            j["nextRefreshTime"] = s.nextRefreshTime.ToIso8601();
            return j;
        })
        .Op("FilteredNpccreate", &FunctionalNpcData::FilteredNpccreate)
        .Op("GetCurrentNpc", &FunctionalNpcData::GetCurrentNpc)
        .Op(
            "GetAvailableItems", +[] { return StockJson(GetAvailableItems()); })
        .Op("RemoveShopItem", &FunctionalNpcData::RemoveShopItem)
        .Op("RefreshShopItem", &FunctionalNpcData::RefreshShopItem)
        // In seconds, as a number the console can print.
        .Op(
            "GetTimeUntilNextRefresh",
            +[] { return std::chrono::duration<double>(GetTimeUntilNextRefresh()).count(); });
}

}  // namespace GlobalClass
