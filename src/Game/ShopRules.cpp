/*
 * Carries out trades between the hero and the merchants' stock. Each trade first checks that its
 * own panel is shown, finds the item in that panel's list, then changes coins and stores, has the
 * list gathered again and saves last, so the save holds the whole trade. SellableUpToGrade only
 * selects; SellAll checks its selection again before selling.
 */
#include "Game/ShopRules.h"

#include <string>

#include "Engine/Log.h"
#include "Engine/Records.h"
#include "Game/ConsoleGlue.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"

namespace GlobalClass {

namespace {

// Gives null when no shown entry has the id, which Buy and Sell answer with false and SellAll by
// skipping the item.
ItemPtr FindShown(const platform::Guid& itemId) {
    for (const auto& e : GlobalData::CurrentItem())
        if (e.value && e.value->itemId == itemId) return e.value;
    return nullptr;
}

// Both operations rebuild a store from the panel's list, so with another store's list shown they
// would overwrite the stock or the backpack with it; they refuse instead.
bool PanelShown(const char* operation, const char* panelType) {
    if (GlobalData::PanelType() == panelType) return true;
    engine::Log::Warning(std::string("ShopRules.") + operation + ": the panel shown is \"" +
                         GlobalData::PanelType().value_or("") + "\", not \"" + panelType +
                         "\"; nothing done");
    return false;
}

}  // namespace

// Integer division drops the remainder: a price of 100 brings 33, and a price of 2 brings 0.
int ShopRules::SalePrice(const Item& item) {
    return dynamic_cast<const Equipment*>(&item) ? item.itemPrice / 3 : 0;
}

bool ShopRules::Buy(const platform::Guid& itemId) {
    if (!PanelShown("Buy", "2")) return false;
    const ItemPtr item = FindShown(itemId);
    // Coins equal to the price are enough. Every refusal comes before the first change, so a
    // failed purchase leaves nothing half done.
    if (!item || PlayerData::Coins() < item->itemPrice) return false;
    PlayerData::GainCoins(-item->itemPrice);
    PlayerData::AddBackpackManager(item);
    FunctionalNpcData::RemoveShopItem(itemId);
    GlobalData::SetCurrentItem("2");
    PlayerData::SavePlayerData();
    return true;
}

bool ShopRules::Sell(const platform::Guid& itemId) {
    if (!PanelShown("Sell", "0")) return false;
    const ItemPtr item = FindShown(itemId);
    if (!item || item->itemLocked) return false;
    PlayerData::GainCoins(SalePrice(*item));
    PlayerData::RemoveBackpackManager(itemId);
    GlobalData::SetCurrentItem("0");
    PlayerData::SavePlayerData();
    return true;
}

std::vector<ItemPtr> ShopRules::SellableUpToGrade(int itemType, int highestGrade) {
    std::vector<ItemPtr> items;
    for (const auto& e : PlayerData::BackpackManager()) {
        const ItemPtr& item = e.value;
        if (!item || item->itemLocked) continue;
        // Only 0 and 1 filter by type; any other value, such as -1, lets all types through.
        if ((itemType == 0 || itemType == 1) && item->itemType != itemType) continue;
        const auto* equipment = dynamic_cast<const Equipment*>(item.get());
        // Type 0 items and anything that is not Equipment count as grade 0, so a limit of 0 or
        // more takes them and a negative limit leaves them out.
        const int grade = equipment && item->itemType != 0 ? equipment->equipmentGrade : 0;
        if (grade > highestGrade) continue;
        // The backpack never holds what is worn; a record in both places is still not sold.
        bool worn = false;
        // Compares the records themselves, not their ids.
        for (const auto& slot : PlayerData::EquippedItems())
            worn = worn || (slot.value && slot.value.get() == item.get());
        if (!worn) items.push_back(item);
    }
    return items;
}

int ShopRules::SellAll(const std::vector<ItemPtr>& items) {
    if (!PanelShown("SellAll", "0")) return 0;
    int coins = 0;
    bool sold = false;
    // Entries must not be null; SellableUpToGrade never returns one.
    for (const ItemPtr& item : items) {
        // The very record, not only its id: a record that left the backpack is not sold.
        const ItemPtr shown = FindShown(item->itemId);
        if (!shown || shown.get() != item.get() || shown->itemLocked) continue;
        // Rounded down item by item: prices of 100 and 50 bring 33 + 16 = 49, not a third of 150.
        coins += SalePrice(*shown);
        PlayerData::RemoveBackpackManager(shown->itemId);
        // Gathered again inside the loop, so the next search sees only what is left and an item
        // listed twice is sold once.
        GlobalData::SetCurrentItem("0");
        sold = true;
    }
    // Tests the flag rather than the coins, because selling only potions brings 0 and the emptied
    // backpack must still be saved.
    if (!sold) return 0;
    PlayerData::GainCoins(coins);
    PlayerData::SavePlayerData();
    return coins;
}

void ShopRules::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("ShopRules")
        .View([] { return platform::Json::object(); })
        .Op("Buy", &ShopRules::Buy)
        .Op("Sell", &ShopRules::Sell);
}

}  // namespace GlobalClass
