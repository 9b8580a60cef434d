#pragma once
// The characters of the safe maps: a teleporter, a merchant and a warehouse keeper in every area,
// and the trial tower's entrance in area 1. FunctionalNpcData holds the fixed list, the current
// area's characters and the one chosen on the main screen; each function's panel belongs to the
// NPC screen. It also holds the merchants' stock: one stock shared by every merchant, made from the
// hero's level and replaced every 30 minutes (the buy and sell rules are ShopRules').
#include <chrono>
#include <string>
#include <vector>

#include "Engine/OrderedMap.h"
#include "Model/Item.h"
#include "Platform/Clock.h"
#include "Platform/Guid.h"
#include "Platform/JsonFwd.h"

namespace GlobalClass {

// One character. NpcId is public for reading; only the list sets it.
class Npc {
public:
    Npc() = default;
    Npc(int npcId, std::string npcName, int npcType, int belongArea);

    int NpcId = 0;
    std::string NpcName;
    int NpcType = 0;  // 1 teleporter, 2 merchant, 3 warehouse keeper, 4 trial tower
    int BelongArea = 0;
};

// Every field under its own name, in declared order (the console view and the data export).
platform::Json NpcToJson(const Npc& npc);

class FunctionalNpcData {
public:
    static const std::vector<Npc>& NpcList();
    // The characters of the area last shown, in list order.
    static const std::vector<Npc>& CurrentnpcList();
    // The character chosen on the main screen; an empty Npc until one is chosen.
    static const Npc& CurrentNpc();

    static void FilteredNpccreate(int belogArea);
    // Throws DataError for a position outside CurrentnpcList.
    static void GetCurrentNpc(int npcindex);

    // ---- the merchants' stock ---------------------------------------------------------------

    // The schedule of the stock check: due at `nextCheck`, then every `period`.
    struct StockTimer {
        platform::DateTime nextCheck;
        std::chrono::minutes period{1};
    };

    // The stock, keyed "0", "1", … in display order (a public field).
    static engine::OrderedMap<ItemPtr>& availableItems();
    // When the stock is next replaced.
    static const platform::DateTime& nextRefreshTime();
    static const StockTimer& RefreshTimer();

    static engine::OrderedMap<ItemPtr>& GetAvailableItems();
    // Takes a bought item out of the stock: the stock becomes the item panel's list
    // (GlobalData::CurrentItem, the stock's items while the shop panel is shown) without that item,
    // then is renumbered.
    static void RemoveShopItem(const platform::Guid& currentItemId);
    // Renumbers the stock "0", "1", … in the numeric order of its keys, dropping keys without an item.
    static void RefreshShopItem();
    static std::chrono::microseconds GetTimeUntilNextRefresh();

    // The stock check's driver. The engine calls it on the main thread between frames (at the start
    // of every frame); it runs the check when its minute has come, the first one at the first call
    // after the stock was made. It never builds the record: before the first use of
    // FunctionalNpcData there is no stock to look at. Returns whether a check ran.
    static bool Tick();

    static void RegisterConsole();

private:
    struct State;
    static State& S();
    static void Setup(State& state);
    static void CreateNpcList(std::vector<Npc>& npcs);

    // The minute's check: replaces the stock once its refresh time has come.
    static void CheckRefreshItems();
    static void RefreshItems();
    static engine::OrderedMap<ItemPtr> GenerateAvailableItems();
};

}  // namespace GlobalClass
