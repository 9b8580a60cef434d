/*
 * Shows the backpack, warehouse or shop stock as a list of buttons and carries out what the player
 * does with the chosen item. The panel type in GlobalData picks the store, SetCurrentItem loads
 * the shared list from it, and RefreshItem filters and sorts that list and makes one button per
 * item. A tap stores the item's id in currentItemId, and the operations on a single item act on
 * that id. An operation that changes a store must have the shared list loaded again before the
 * buttons are rebuilt; Update compares list and store each frame and catches a change made
 * elsewhere.
 */
#include "Screens/ItemPanelManager.h"

#include <algorithm>
#include <chrono>

#include "Engine/BehaviourRegistry.h"
#include "Engine/GameLoop.h"
#include "Engine/Log.h"
#include "Engine/Settings.h"
#include "Engine/Text.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/ItemShow.h"
#include "Game/ItemSort.h"
#include "Game/PlayerData.h"
#include "Game/ShopRules.h"
#include "Screens/TabLook.h"

namespace screens {

using GlobalClass::FunctionalNpcData;
using GlobalClass::ItemSort;
using GlobalClass::ItemSortOrder;
using GlobalClass::PlayerData;
using GlobalClass::ShopRules;

namespace {

// A full warehouse, or a stack that would grow past its limit: either way nothing more fits.
constexpr std::string_view kWarehouseRefused = "仓库放不下了！";

// With no type set, the static string gives the returned reference something that outlives the
// call; that type matches no container.
const std::string& PanelTypeInForce() {
    static const std::string kNone;
    const auto& type = GlobalData::PanelType();
    return type ? *type : kNone;
}

// Only equipment has a grade to colour by; type 0 and records that are not Equipment stay white.
std::string_view EntryColor(const Item& item) {
    if (item.itemType == 0) return "white";
    if (const auto* equipment = dynamic_cast<const Equipment*>(&item))
        return ItemShow::GradeColor(equipment->equipmentGrade);
    return "white";
}

// Types 0 and 1 filter; any other value, such as the -1 used by Start, lets every item through.
bool Shows(int itemType, const Item& item) {
    if (itemType == 1) return item.itemType == 1;
    if (itemType == 0) return item.itemType == 0;
    return true;
}

// Searches the whole shared list, not just the entries the filter left visible. Callers must
// handle null, which means the item is no longer in the list.
ItemPtr FindShown(const platform::Guid& itemId) {
    for (const auto& e : GlobalData::CurrentItem())
        if (e.value && e.value->itemId == itemId) return e.value;
    return nullptr;
}

// The entry's own text: the first label below the button.
engine::Label* EntryLabel(engine::Control& entry) {
    return entry.FirstInTree<engine::Label>();
}

// The entry's second label, where a layout gives it one: level, kind and price.
engine::Label* EntryDetailLabel(engine::Control& entry) {
    // Relies on the order in which CollectAll returns the labels: the name comes first, the detail
    // second. A template with a single label gives null and the detail is left out.
    const std::vector<engine::Label*> labels = entry.CollectAll<engine::Label>();
    return labels.size() > 1 ? labels[1] : nullptr;
}

// Read from the settings at each use, so the order set by CycleSort already holds in the rebuild
// that follows it.
ItemSortOrder SortInForce() {
    return ItemSort::FromName(engine::Settings::Current().ItemSort());
}

// The position is the grade that sellAllGrade_ holds, so grade 2 reads 蓝色. ChooseSellAllGrade
// takes its upper limit from this array's size.
constexpr const char* kGradeNames[] = {"灰色", "白色", "蓝色", "橙色"};

// Compares the records by identity and in order, not by content: a replaced, added, removed or
// moved record is a difference, a flag changed inside a record is not. A store holding A, an empty
// key and B matches a list of A and B.
template <class Store>
bool SameRecords(const Store& store, const engine::OrderedMap<ItemPtr>& shown) {
    auto at = shown.begin();
    for (const auto& e : store) {
        if (!e.value) continue;  // SetCurrentItem skips keys without a record
        if (at == shown.end() || at->value.get() != e.value.get()) return false;
        ++at;
    }
    // Entries left over in the list mean the store has lost records from its end.
    return at == shown.end();
}

// A transfer acts on the list shown and rebuilds a store from it, so the direction and the list must
// belong together: storing needs the backpack shown, taking out the warehouse.
bool DirectionFitsList(const std::string& direction) {
    const std::string& type = PanelTypeInForce();
    // "-1" stores and "1" takes out. A "-1" while the warehouse (type "1") is shown is logged and
    // refused, and so is an empty direction.
    if ((direction == "-1" && type == "0") || (direction == "1" && type == "1")) return true;
    engine::Log::Warning("ItemPanelManager: the warehouse direction \"" + direction +
                         "\" does not fit the list shown (\"" + type + "\"); nothing moved");
    return false;
}

// One item in the direction; false when the warehouse refused it (it then stays where it was).
bool Transfer(const std::string& direction, const ItemPtr& item) {
    if (direction == "-1") {
        // The warehouse must accept the item before the backpack gives it up; the other way round
        // a refusal would lose it.
        if (!PlayerData::AddWarehousesItem(item)) return false;
        PlayerData::RemoveBackpackManager(item->itemId);
        // Loaded again after each single item, because the next transfer rebuilds a store from
        // this list and would otherwise work from the state before this one.
        GlobalData::SetCurrentItem("0");
    } else {
        // Only the warehouse can refuse, so taking out reports success each time.
        PlayerData::AddBackpackManager(item);
        PlayerData::RemoveWarehousesItem(item);
        GlobalData::SetCurrentItem("1");
    }
    return true;
}

}  // namespace

// ---- engine callbacks ----------------------------------------------------------------------

void ItemPanelManager::Start() {
    // The store of the type in force when this screen has its list, else the backpack: the item
    // screen holds the backpack's list only, and a type left by another screen (the character
    // screen's "3") has no list here.
    std::string type = PanelTypeInForce();
    if (!ParentOf(type) && backpackParent) type = "0";
    // The list must be loaded before RefreshItem below, which builds the entries from it.
    if (!type.empty()) GlobalData::SetCurrentItem(type);
    currentItemType = -1;
    if (sortButton) {
        // Only beside a list the screen shows: the NPC screen's teleport panel has none.
        const engine::Container* parent = ParentOf(type);
        sortButton->SetShown(parent && parent->IsShownInTree());
        sortButton->SetText(ItemSort::Caption(SortInForce()));
    }
    if (sellAllPanel) sellAllPanel->Hide();
    RefreshItem(-1);
}

void ItemPanelManager::Update() {
    // Comes before the selection test, so the selection is judged against the entries that are
    // really there; a rebuild has already dropped the old choice.
    KeepListCurrent();
    const std::string& type = PanelTypeInForce();
    // The container holds the entries and nothing else, so a selection inside it is an entry. With
    // none selected (a tap beside the list, a filter, a tab) the description goes, and so does the
    // item the buttons would act on: a sale must not take an item the player no longer sees chosen.
    const engine::Container* parent = ParentOf(type);
    if (!parent || !engine::Selection::IsWithin(*parent)) {
        if (engine::Label* description = DescriptionOf(type); description && !description->Text().empty())
            description->SetText("");
        if (engine::Label* compare = CompareOf(type); compare && !compare->Text().empty())
            compare->SetText("");
        // The buttons are reset only in the frame that loses the choice, which is why the id is
        // cleared after this test and not before.
        if (!currentItemId.IsEmpty()) ShowChosenTools(nullptr);
        currentItemId = platform::Guid();
    }
    if (type == "2") ShowRefreshTime();
    // The label is formatted only when the amount differs from the one last written.
    if (coinsText && PlayerData::Coins() != shownCoins_) {
        shownCoins_ = PlayerData::Coins();
        coinsText->SetText(engine::Format("金币：{0}", shownCoins_));
    }
}

// ---- operations ----------------------------------------------------------------------------

void ItemPanelManager::RefreshItem(int itemType) {
    // Remembered so that the operations can rebuild the list under the same filter.
    currentItemType = itemType;
    // The entries are made anew, none of them tapped: no button acts on an item until one is.
    currentItemId = platform::Guid();
    // The filters start at -1 and the buttons at 0, so "everything" marks the first button, type 0
    // the second and type 1 the third.
    LookChosenAt(filterButtons, itemType + 1);
    // Each rebuild clears the notice, so a refusal has to be written after RefreshItem, as both
    // warehouse operations do.
    SetWarehouseNotice("");
    const std::string& type = PanelTypeInForce();
    engine::Container* parent = ParentOf(type);
    // The old buttons go before the new ones are added, or the list would show both.
    if (parent) parent->ClearCopies();
    ItemList_.clear();
    shownItems_.clear();
    if (parent) {
        const auto& shown = GlobalData::CurrentItem();
        const std::size_t count = shown.Size();
        shownItems_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // The list's keys are its positions as decimal text: three records are looked up as
            // "0", "1" and "2". A key that is missing or holds no record is skipped.
            const ItemPtr* item = shown.Find(std::to_string(i));
            if (item && *item && Shows(itemType, **item)) shownItems_.push_back(*item);
        }
        // Sorting the filtered vector leaves the shared list in its own order, which
        // ListIsItsStore compares with the store's.
        ItemSort::Sort(shownItems_, SortInForce());
        ItemList_.reserve(shownItems_.size());
        for (const ItemPtr& item : shownItems_) {
            auto* entry = engine::ControlAs<engine::Button>(&parent->AddCopy());
            if (!entry)
                throw engine::DataError("ItemPanelManager: the entry template of \"" + parent->Name() +
                                        "\" must be a button");
            // Entries are added in the order of shownItems_, so the same index means the same item
            // in both vectors.
            ItemList_.push_back(entry);
            if (engine::Label* label = EntryLabel(*entry)) {
                const std::string_view color = EntryColor(*item);
                std::string text;
                // The tags take 17 characters plus the colour name twice, 27 for white; 40 leaves
                // room for colour names of up to 11 characters without a second allocation.
                text.reserve(40 + item->itemName.value_or("").size());
                text.append("<color=").append(color).append(">");
                text.append(item->itemName.value_or(""));
                text.append("</color=").append(color).append(">");
                label->SetText(std::move(text));
            }
            if (engine::Label* detail = EntryDetailLabel(*entry))
                detail->SetText(ItemShow::EntryDetail(*item, type == "0"));
            const platform::Guid id = item->itemId;
            // The handler keeps the id by value and looks the item up at the press, so it holds no
            // pointer to a record that may have left the list by then.
            entry->SetPressHandler([this, id] { OnItemClicked(id); });
        }
    }
    ShowChosenTools(nullptr);
    ShowCount();
    // The two transfer buttons are named for the list shown: take out for the warehouse, store for
    // the backpack. With the shop's list their texts stay as they were.
    if (type == "1") {
        if (warehouseButionDescA) warehouseButionDescA->SetText("取出");
        if (warehouseButionDescB) warehouseButionDescB->SetText("全部取出");
    } else if (type == "0" && warehouseButionDescA && warehouseButionDescB) {
        warehouseButionDescA->SetText("存放");
        warehouseButionDescB->SetText("全部存放");
    }
}

void ItemPanelManager::UpdateEquipment() {
    // The equip rule rebuilds the backpack from the list shown: it must be the backpack's.
    if (PanelTypeInForce() != "0") return;
    PlayerData::UpdateEquipment(currentItemId, "1", "-1");
    // The equip changed the backpack, so the list is loaded again before the entries are made from
    // it.
    GlobalData::SetCurrentItem("0");
    RefreshItem(currentItemType);
}

void ItemPanelManager::SalesItem() {
    // A refused sale leaves the entries and the choice as they were.
    if (!ShopRules::Sell(currentItemId)) return;
    RefreshItem(currentItemType);
}

void ItemPanelManager::UpdateWarehouse() {
    // A direction that was never set becomes empty and is turned away by the check below.
    const std::string direction = GlobalData::warehouseDirection().value_or("");
    if (!DirectionFitsList(direction)) return;
    // Must come before the lookup: when the list was out of date this rebuilds it and clears
    // currentItemId, so a choice made in the old list is not carried over.
    KeepListCurrent();
    const ItemPtr item = FindShown(currentItemId);
    if (!item) return;
    const bool moved = Transfer(direction, item);
    RefreshItem(currentItemType);
    // Written after the rebuild, which would have cleared it.
    if (!moved) SetWarehouseNotice(kWarehouseRefused);
    PlayerData::SavePlayerData();
}

// Moves the items the filter lets through, in sorted order, so the sort decides which ones go
// first when the warehouse runs out of room.
void ItemPanelManager::UpdateWarehouseAll() {
    const std::string direction = GlobalData::warehouseDirection().value_or("");
    if (!DirectionFitsList(direction)) return;
    KeepListCurrent();
    // The list changes with every item moved; the press moves what was shown when it came.
    const std::vector<ItemPtr> snapshot = shownItems_;
    bool refused = false;
    for (const ItemPtr& item : snapshot) {
        // The first refusal ends the press, and what was moved before it stays moved: with five
        // items shown and room for three, three go, the fourth is refused and the fifth is not
        // tried.
        if (!Transfer(direction, item)) {
            refused = true;
            break;
        }
    }
    RefreshItem(currentItemType);
    if (refused) SetWarehouseNotice(kWarehouseRefused);
    PlayerData::SavePlayerData();
}

void ItemPanelManager::BuyItem() {
    // A stock replaced since the last frame leaves nothing of the old list to buy.
    KeepListCurrent();
    if (!ShopRules::Buy(currentItemId)) return;
    RefreshItem(currentItemType);
}

void ItemPanelManager::CycleSort() {
    engine::Settings& settings = engine::Settings::Current();
    const ItemSortOrder next = ItemSort::Next(SortInForce());
    // Set before RefreshItem, which reads the order back from the settings.
    settings.SetItemSort(std::string(ItemSort::Name(next)));
    // A world without a settings file (a test's, a script's without --config) keeps it in memory.
    if (!settings.Path().empty()) settings.Save();
    if (sortButton) sortButton->SetText(ItemSort::Caption(next));
    RefreshItem(currentItemType);
}

void ItemPanelManager::ToggleLock() {
    const ItemPtr item = FindShown(currentItemId);
    if (!item) return;
    // The flag sits in the record, so the pointers stay the same and KeepListCurrent notices
    // nothing; the rebuild below has to be asked for. It also drops the choice, so the item must
    // be tapped again before another toggle.
    item->itemLocked = !item->itemLocked;
    PlayerData::SavePlayerData();
    RefreshItem(currentItemType);
}

void ItemPanelManager::ShowSellAll() {
    // Selling many at once works on the backpack's list only.
    if (!sellAllPanel || PanelTypeInForce() != "0") return;
    sellAllPanel->Show();
    TakeSellAllSnapshot();
}

void ItemPanelManager::ChooseSellAllGrade(int grade) {
    // Without an open panel there is no preview to change, so the call does nothing.
    if (!sellAllPanel || !sellAllPanel->IsShown()) return;
    // Keeps the grade a valid index into kGradeNames: with four names a 7 becomes 3 and a -2
    // becomes 0.
    sellAllGrade_ = std::clamp(grade, 0, static_cast<int>(std::size(kGradeNames)) - 1);
    // The items on offer depend on the grade, so the preview is made anew with it.
    TakeSellAllSnapshot();
}

void ItemPanelManager::ConfirmSellAll() {
    if (!sellAllPanel || !sellAllPanel->IsShown()) return;
    // Taken into a local first, so the sale is asked for exactly the items the panel listed, even
    // if KeepListCurrent rebuilds the list in between.
    const std::vector<ItemPtr> snapshot = std::move(sellAllSnapshot_);
    // A moved-from vector has no guaranteed content; clearing it makes sure that nothing is left
    // for a later press.
    sellAllSnapshot_.clear();
    sellAllPanel->Hide();
    KeepListCurrent();
    GlobalClass::ShopRules::SellAll(snapshot);
    RefreshItem(currentItemType);
}

void ItemPanelManager::CancelSellAll() {
    // Drops the item pointers too, so a closed panel keeps no records.
    sellAllSnapshot_.clear();
    if (sellAllPanel) sellAllPanel->Hide();
}

// ---- helpers -------------------------------------------------------------------------------

void ItemPanelManager::TakeSellAllSnapshot() {
    LookChosenAt(sellAllGrades, sellAllGrade_);
    // The list's filter applies here as well as the grade: with one kind of item shown, the
    // filter's type is handed on with the grade limit.
    sellAllSnapshot_ = GlobalClass::ShopRules::SellableUpToGrade(currentItemType, sellAllGrade_);
    int coins = 0;
    std::string list;
    for (const ItemPtr& item : sellAllSnapshot_) {
        // One price serves both the item's line and the total, so the two agree: prices of 12 and
        // 30 give two lines and a sum of 42.
        const int price = ShopRules::SalePrice(*item);
        coins += price;
        const std::string_view color = EntryColor(*item);
        list.append("<color=").append(color).append(">").append(item->itemName.value_or(""));
        list.append("</color=")
            .append(color)
            .append(">  ")
            .append(engine::FormatNumber(price))
            .append("金\n");
    }
    if (sellAllSum) {
        sellAllSum->SetText(sellAllSnapshot_.empty()
                                ? engine::Format("{0}及以下：没有可出售的物品", kGradeNames[sellAllGrade_])
                                : engine::Format("{0}及以下：出售 {1} 件，得 {2} 金币",
                                                 kGradeNames[sellAllGrade_], sellAllSnapshot_.size(), coins));
    }
    if (sellAllList) sellAllList->SetText(std::move(list));
    // With nothing to sell the button cannot be pressed, though the panel stays open for another
    // grade.
    if (sellAllConfirm) sellAllConfirm->SetInteractable(!sellAllSnapshot_.empty());
}

// Called with null whenever no item is chosen: locking is then off and its caption falls back to
// 锁定.
void ItemPanelManager::ShowChosenTools(const Item* chosen) {
    if (lockButton) {
        lockButton->SetInteractable(chosen != nullptr);
        lockButton->SetText(chosen && chosen->itemLocked ? "解锁" : "锁定");
    }
    // Only a chosen item that is locked turns selling off; without a choice the button stays
    // enabled.
    if (sellButton) sellButton->SetInteractable(!chosen || !chosen->itemLocked);
}

// Counts the whole store, not the filtered entries: a backpack of 30 reads 30 even while the
// filter shows 5. A list that is not visible, or the shop's, leaves the text blank.
void ItemPanelManager::ShowCount() {
    if (!countText) return;
    const std::string& type = PanelTypeInForce();
    const engine::Container* parent = ParentOf(type);
    if (!parent || !parent->IsShownInTree())
        countText->SetText("");
    else if (type == "0")
        countText->SetText(engine::Format("背包 {0} 件", PlayerData::BackpackManager().Size()));
    else if (type == "1")
        countText->SetText(
            engine::Format("仓库 {0}/{1}", PlayerData::Warehouses().Size(), PlayerData::kWarehouseEntries));
    else
        countText->SetText("");
}

// Null means that the type has no such label here, or that the layout did not supply it; callers
// skip the text in both cases.
engine::Label* ItemPanelManager::CompareOf(const std::string& panelType) const {
    if (panelType == "0") return backpackCompare;
    if (panelType == "1") return warehouseCompare;
    if (panelType == "2") return shopCompare;
    return nullptr;
}

// Runs from an entry's press handler and sets the choice that the sell, lock, transfer, equip and
// buy operations use.
void ItemPanelManager::OnItemClicked(const platform::Guid& itemId) {
    currentItemId = itemId;
    SetWarehouseNotice("");  // it shares its place with the description
    // The item may have left the list since its button was made; the comparison is then blanked
    // and ShowChosenTools gets null.
    const ItemPtr item = FindShown(itemId);
    const std::string& type = PanelTypeInForce();
    if (engine::Label* description = DescriptionOf(type))
        description->SetText(ItemShow::ShowItemDetail(itemId));
    if (engine::Label* compare = CompareOf(type))
        compare->SetText(item ? ItemShow::CompareWithWorn(*item) : "");
    ShowChosenTools(item.get());
    // Decided at the tap, from the coins held at that moment; having exactly the price is enough.
    if (type == "2" && BuyButtion && item)
        BuyButtion->SetInteractable(PlayerData::Coins() >= item->itemPrice);
}

// Decides whether a type has a list on this screen. On null, RefreshItem makes no entries,
// KeepListCurrent does nothing and Update drops the choice.
engine::Container* ItemPanelManager::ParentOf(const std::string& panelType) const {
    if (panelType == "0") return backpackParent;
    if (panelType == "1") return warehouseParent;
    if (panelType == "2") return shopParent;
    return nullptr;
}

engine::Label* ItemPanelManager::DescriptionOf(const std::string& panelType) const {
    if (panelType == "0") return backpackItemDescription;
    if (panelType == "1") return warehouseItemDescription;
    if (panelType == "2") return shopItemDescription;
    return nullptr;
}

// A type without a store here counts as current, so it never causes a reload.
bool ItemPanelManager::ListIsItsStore() {
    const std::string& type = PanelTypeInForce();
    const auto& shown = GlobalData::CurrentItem();
    if (type == "0") return SameRecords(PlayerData::BackpackManager(), shown);
    if (type == "1") return SameRecords(PlayerData::Warehouses(), shown);
    if (type == "2") return SameRecords(FunctionalNpcData::availableItems(), shown);
    return true;
}

// Reloads and rebuilds only when the list no longer matches its store, and returns true if it did.
// The filter survives a rebuild, the choice does not, so operations call this before they use
// currentItemId.
bool ItemPanelManager::KeepListCurrent() {
    const std::string type = PanelTypeInForce();
    // The container is checked first: with no place for entries a reload would have nothing to
    // show.
    if (!ParentOf(type) || ListIsItsStore()) return false;
    GlobalData::SetCurrentItem(type);
    RefreshItem(currentItemType);
    return true;
}

void ItemPanelManager::ShowRefreshTime() {
    if (!shopRefreshTime) return;
    const std::chrono::microseconds exact = FunctionalNpcData::GetTimeUntilNextRefresh();
    // The cast cuts off the fraction: with 125.4 seconds left this is 125, the next frame is asked
    // for within 0.401 seconds and the label reads 2分05秒.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(exact);
    // Past the refresh time the stock is replaced at the next minute's check.
    const long long seconds = std::max<long long>(left.count(), 0);
    // The shown second changes once what is left drops below it (a millisecond on, so the frame
    // that wakes for it does not come a hair early); a window asleep wakes for that.
    if (seconds > 0)
        engine::Time::WantFrameWithin(std::chrono::duration<double>(exact - left).count() + 1e-3);
    // Several frames fall within one second; those after the first write nothing.
    if (seconds == shownRefreshSeconds_) return;
    shownRefreshSeconds_ = seconds;
    // Reached during the last second already, since 0.9 is cut to 0, and kept while the refresh is
    // overdue.
    if (seconds == 0) {
        shopRefreshTime->SetText("商品即将刷新");
        return;
    }
    // Seconds below ten get a leading zero, so 5 is shown as 05; the minutes are not padded and
    // may pass 59.
    const long long second = seconds % 60;
    shopRefreshTime->SetText(
        engine::Format("距下次进货：{0}分{1}{2}秒", seconds / 60, second < 10 ? "0" : "", second));
}

// An unchanged text is not written again, and a layout without the label is passed over.
void ItemPanelManager::SetWarehouseNotice(std::string_view text) {
    if (warehouseNotice && warehouseNotice->Text() != text) warehouseNotice->SetText(std::string(text));
}

// Every field is registered as not required, since a layout may bring the controls of one list
// only. Code that uses a control therefore has to test it first, and a new control needs the same
// test.
void ItemPanelManager::Register() {
    engine::BehaviourRegistry::Global()
        .Add<ItemPanelManager>("ItemPanelManager")
        .Field("backpackParent", &ItemPanelManager::backpackParent, false)
        .Field("warehouseParent", &ItemPanelManager::warehouseParent, false)
        .Field("shopParent", &ItemPanelManager::shopParent, false)
        .Field("backpackItemDescription", &ItemPanelManager::backpackItemDescription, false)
        .Field("warehouseItemDescription", &ItemPanelManager::warehouseItemDescription, false)
        .Field("shopItemDescription", &ItemPanelManager::shopItemDescription, false)
        .Field("warehouseButionDescA", &ItemPanelManager::warehouseButionDescA, false)
        .Field("warehouseButionDescB", &ItemPanelManager::warehouseButionDescB, false)
        .Field("BuyButtion", &ItemPanelManager::BuyButtion, false)
        .Field("shopRefreshTime", &ItemPanelManager::shopRefreshTime, false)
        .Field("coinsText", &ItemPanelManager::coinsText, false)
        .Field("warehouseNotice", &ItemPanelManager::warehouseNotice, false)
        .Field("filterButtons", &ItemPanelManager::filterButtons, false)
        .Field("backpackCompare", &ItemPanelManager::backpackCompare, false)
        .Field("warehouseCompare", &ItemPanelManager::warehouseCompare, false)
        .Field("shopCompare", &ItemPanelManager::shopCompare, false)
        .Field("countText", &ItemPanelManager::countText, false)
        .Field("sortButton", &ItemPanelManager::sortButton, false)
        .Field("lockButton", &ItemPanelManager::lockButton, false)
        .Field("sellButton", &ItemPanelManager::sellButton, false)
        .Field("sellAllPanel", &ItemPanelManager::sellAllPanel, false)
        .Field("sellAllGrades", &ItemPanelManager::sellAllGrades, false)
        .Field("sellAllSum", &ItemPanelManager::sellAllSum, false)
        .Field("sellAllList", &ItemPanelManager::sellAllList, false)
        .Field("sellAllConfirm", &ItemPanelManager::sellAllConfirm, false)
        .Op("RefreshItem", &ItemPanelManager::RefreshItem)
        .Op("UpdateEquipment", &ItemPanelManager::UpdateEquipment)
        .Op("SalesItem", &ItemPanelManager::SalesItem)
        .Op("UpdateWarehouse", &ItemPanelManager::UpdateWarehouse)
        .Op("UpdateWarehouseAll", &ItemPanelManager::UpdateWarehouseAll)
        .Op("BuyItem", &ItemPanelManager::BuyItem)
        .Op("CycleSort", &ItemPanelManager::CycleSort)
        .Op("ToggleLock", &ItemPanelManager::ToggleLock)
        .Op("ShowSellAll", &ItemPanelManager::ShowSellAll)
        .Op("ChooseSellAllGrade", &ItemPanelManager::ChooseSellAllGrade)
        .Op("ConfirmSellAll", &ItemPanelManager::ConfirmSellAll)
        .Op("CancelSellAll", &ItemPanelManager::CancelSellAll);
}

}  // namespace screens
