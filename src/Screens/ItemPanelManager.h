#pragma once
// The item panel: a column of coloured item names from one store (the backpack, the warehouse or the
// merchants' stock), the description of the entry tapped, and the buttons that act on it — equip,
// sell, move between backpack and warehouse, buy. It serves the item screen (the backpack only) and
// the NPC screen's warehouse and shop panels. The list it draws is GlobalData::CurrentItem, gathered
// by SetCurrentItem; the rules behind the buttons are the hero's inventory operations and ShopRules.
//
// Two things the panel adds to the rules it carries out, both so that a button never acts on a list
// that no longer is its store: at its opening it gathers the list afresh (loot may have reached the
// backpack since the list was last gathered), and every frame it checks that the list still holds
// its store's records, gathering and redrawing it when not (the merchants' stock is replaced every
// thirty minutes, under an open shop panel).
//
// Also the player's own helps around those rules: each entry's level, kind and price beside its name,
// the chosen piece compared with what is worn, a sort order remembered in the settings, the counts,
// locks, and selling every unlocked item up to a grade after one confirmation.
//
// Sections: ItemPanelManager (fields · engine callbacks · operations · helpers)
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Model/Item.h"
#include "Platform/Guid.h"

namespace engine {
class Button;
class Container;
class Label;
class Panel;
}  // namespace engine

namespace screens {

class ItemPanelManager : public engine::Behaviour {
public:
    // ---- fields (controls come from the layout; a screen binds the stores it shows) ----------
    // Each container's template is the item entry: a button with a label inside.
    engine::Container* backpackParent = nullptr;
    engine::Container* warehouseParent = nullptr;
    engine::Container* shopParent = nullptr;
    engine::Label* backpackItemDescription = nullptr;
    engine::Label* warehouseItemDescription = nullptr;
    engine::Label* shopItemDescription = nullptr;
    engine::Label* warehouseButionDescA = nullptr;  // the transfer button's label
    engine::Label* warehouseButionDescB = nullptr;  // the move-all button's label
    engine::Button* BuyButtion = nullptr;
    engine::Label* shopRefreshTime = nullptr;  // time until the stock is replaced
    engine::Label* coinsText = nullptr;        // the hero's coins, for selling and buying
    // Says that the warehouse took nothing more, where the player looks after a transfer: the
    // refusal is otherwise only a line in the debug log and the press seems to do nothing.
    engine::Label* warehouseNotice = nullptr;
    // The filters all / potions / equipment, the one in force drawn chosen; optional.
    std::vector<engine::Button*> filterButtons;
    // The chosen piece against what is worn in its slot, per panel type; optional.
    engine::Label* backpackCompare = nullptr;
    engine::Label* warehouseCompare = nullptr;
    engine::Label* shopCompare = nullptr;
    engine::Label* countText = nullptr;    // "背包 N 件" / "仓库 N/60"
    engine::Button* sortButton = nullptr;  // cycles the order, captioned with the one in force
    engine::Button* lockButton = nullptr;  // locks or unlocks the chosen item
    engine::Button* sellButton = nullptr;  // drawn disabled while a locked item is chosen
    // Selling every unlocked item up to a grade: the panel that asks, the grades to pick (grey to
    // orange), what will be sold and what it brings, and the button that does it.
    engine::Panel* sellAllPanel = nullptr;
    std::vector<engine::Button*> sellAllGrades;
    engine::Label* sellAllSum = nullptr;
    engine::Label* sellAllList = nullptr;
    engine::Button* sellAllConfirm = nullptr;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;
    // Clears the description when no entry is selected; keeps the list its store's.
    void Update() override;

    // ---- operations ------------------------------------------------------------------------
    // Redraws the list: -1 every item, 0 potions only, 1 equipment only.
    void RefreshItem(int itemType);
    void UpdateEquipment();
    void SalesItem();
    // Moves the tapped item in the warehouse direction in force ("-1" store, "1" take out).
    void UpdateWarehouse();
    // Moves every item of the list shown, in the same direction, until the first refusal.
    void UpdateWarehouseAll();
    void BuyItem();
    // The next sort order, remembered in settings.toml.
    void CycleSort();
    // Locks the chosen item, or unlocks it, and saves.
    void ToggleLock();
    // Shows the question for selling what the list shows up to the grade last picked (grey at
    // first); picking another grade asks anew. Confirming sells what the question listed, no more.
    void ShowSellAll();
    void ChooseSellAllGrade(int grade);
    void ConfirmSellAll();
    void CancelSellAll();

    // The entries made by the last RefreshItem, in list order.
    const std::vector<engine::Button*>& ItemList() const { return ItemList_; }
    const platform::Guid& CurrentItemId() const { return currentItemId; }
    int CurrentItemType() const { return currentItemType; }

    static void Register();

private:
    void OnItemClicked(const platform::Guid& itemId);

    engine::Container* ParentOf(const std::string& panelType) const;
    engine::Label* DescriptionOf(const std::string& panelType) const;
    // Whether GlobalData::CurrentItem still holds exactly the records of its store, in order.
    static bool ListIsItsStore();
    // Gathers and redraws the list when its store changed beneath it; true when it did.
    bool KeepListCurrent();
    void ShowRefreshTime();
    void SetWarehouseNotice(std::string_view text);
    engine::Label* CompareOf(const std::string& panelType) const;
    void ShowChosenTools(const Item* chosen);
    void ShowCount();
    void TakeSellAllSnapshot();

    platform::Guid currentItemId;
    int currentItemType = -1;
    std::vector<engine::Button*> ItemList_;
    // The items behind ItemList_, position for position: the list shown, for the move-all button.
    std::vector<ItemPtr> shownItems_;
    long long shownRefreshSeconds_ = -1;
    int shownCoins_ = -1;
    int sellAllGrade_ = 0;
    // What the question on screen lists: the only items its confirmation sells.
    std::vector<ItemPtr> sellAllSnapshot_;
};

}  // namespace screens
