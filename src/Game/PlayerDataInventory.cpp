// The hero's backpack, warehouse and equipment slots: dense keys after every change, the warehouse's
// limits, and which slot an item goes to. The item panel's list (GlobalData.CurrentItem) is the list
// the equip and remove operations work on, so they must only be called while it shows the backpack.
#include <optional>
#include <string>
#include <utility>

#include "Engine/Log.h"
#include "Engine/Numbers.h"
#include "Game/DenseKeys.h"
#include "Game/GlobalData.h"
#include "Game/PlayerDataState.h"

namespace GlobalClass {

namespace {

constexpr int kWarehouseStack = PlayerSaveData::kWarehouseStack;

// ---- renumbering ---------------------------------------------------------------------------

// The backpack has no place for an empty equipment record (an unequipped empty slot).
void Renumber(engine::OrderedMap<ItemPtr>& items, bool dropEmptyEquipment) {
    if (dropEmptyEquipment) {
        RenumberDense(items, [](const Item& item) { return item.itemLevel != 0; });
    } else {
        RenumberDense(items);
    }
}

// The key `count` in decimal, for a map that is dense below it. Only a map whose keys are not dense
// (a hand-edited file) can already hold it; renumbering first gives the same order without losing
// the entry that held the key.
std::string FreeKeyAt(engine::OrderedMap<ItemPtr>& items, std::size_t offset, bool dropEmptyEquipment) {
    std::string key = std::to_string(items.Size() + offset);
    if (items.Contains(key)) {
        Renumber(items, dropEmptyEquipment);
        key = std::to_string(items.Size() + offset);
    }
    return key;
}

}  // namespace

// ---- backpack ------------------------------------------------------------------------------

void PlayerData::AddBackpackManager(ItemPtr item) {
    engine::OrderedMap<ItemPtr>& backpack = S().hero.backpackManager;
    const std::string key = FreeKeyAt(backpack, 1, true);
    backpack.Add(key, std::move(item));
    RefreshBackpackManager();
}

void PlayerData::RemoveBackpackManager(const platform::Guid& currentItemId) {
    // The panel's list is the backpack as shown, plus whatever a caller appended to it (the equip
    // operation appends the item it takes off).
    engine::OrderedMap<ItemPtr> rebuilt;
    for (const auto& e : GlobalData::CurrentItem())
        if (!e.value || e.value->itemId != currentItemId) rebuilt.Add(e.key, e.value);
    S().hero.backpackManager = std::move(rebuilt);
    RefreshBackpackManager();
}

void PlayerData::RefreshBackpackManager() {
    Renumber(S().hero.backpackManager, true);
}

// ---- warehouse -----------------------------------------------------------------------------

bool PlayerData::AddWarehousesItem(ItemPtr item) {
    if (!item) return false;
    engine::OrderedMap<ItemPtr>& warehouse = S().hero.Warehouses;
    // A full warehouse takes nothing, not even into a stack it already holds.
    if (warehouse.Size() >= PlayerData::kWarehouseEntries) {
        engine::Log::Info("仓库满了！");
        return false;
    }
    for (auto& e : warehouse) {
        if (!e.value || e.value->itemId != item->itemId) continue;
        if (engine::SaturatingAdd(e.value->itemNum, item->itemNum) > kWarehouseStack) {
            engine::Log::Info("物品数量超过上限！");
            return false;
        }
        e.value->itemNum += item->itemNum;
        return true;
    }
    if (item->itemNum > kWarehouseStack) {
        engine::Log::Info("物品数量超过上限！");
        return false;
    }
    const std::string key = FreeKeyAt(warehouse, 0, false);
    warehouse.Add(key, std::move(item));
    RefreshWarehouses();
    return true;
}

void PlayerData::RemoveWarehousesItem(ItemPtr item) {
    if (!item) return;
    engine::OrderedMap<ItemPtr>& warehouse = S().hero.Warehouses;
    bool found = false;
    for (auto& e : warehouse) {
        if (!e.value || e.value->itemId != item->itemId) continue;
        found = true;
        if (e.value->itemNum < item->itemNum) {
            engine::Log::Info("物品数量不足！");
            return;
        }
        if (e.value->itemNum == item->itemNum) {
            warehouse.Remove(std::string(e.key));
        } else {
            e.value->itemNum -= item->itemNum;
        }
        break;
    }
    RefreshWarehouses();
    if (!found) engine::Log::Info("仓库中不存在该物品！");
}

void PlayerData::RefreshWarehouses() {
    Renumber(S().hero.Warehouses, false);
}

// ---- equipping -----------------------------------------------------------------------------

void PlayerData::UpdateEquipment(const platform::Guid& currentItemId, const std::string& updateType,
                                 const std::string& EqutKey) {
    State& s = S();
    if (updateType == "1") {
        std::shared_ptr<Equipment> item;
        for (const auto& e : GlobalData::CurrentItem()) {
            if (e.value && e.value->itemId == currentItemId) {
                item = std::dynamic_pointer_cast<Equipment>(e.value);
                break;
            }
        }
        // "-1" is the item screen's "no slot of its own". An item the list does not hold, or that
        // fits no slot, changes nothing; nor does a plain Armor sent to a key that is no slot, since
        // the nine slots are always exactly "0" to "8".
        const std::optional<std::string> key = item ? EquipmentSlotFor(*item, EqutKey) : std::nullopt;
        if (!key || *key == "-1" || !s.hero.EquippedItems.Contains(*key)) return;

        std::shared_ptr<Equipment> old = std::exchange(s.hero.EquippedItems.At(*key), item);
        if (old && old->itemLevel != 0) {
            engine::OrderedMap<ItemPtr>& shown = GlobalData::CurrentItem();
            std::size_t next = shown.Size();
            while (shown.Contains(std::to_string(next)))
                ++next;
            shown.Add(std::to_string(next), std::move(old));
        }
        // The new item leaves the backpack; the old one, if any, enters it at the end.
        RemoveBackpackManager(currentItemId);
    } else {
        std::shared_ptr<Equipment>* slot = s.hero.EquippedItems.Find(EqutKey);
        if (!slot) return;  // no such slot: nothing to take off
        std::shared_ptr<Equipment> old = std::exchange(*slot, std::make_shared<Equipment>());
        // An empty slot's record is dropped again by the renumbering.
        AddBackpackManager(std::move(old));
    }
    CalculateAdvancedAttributes();
    SavePlayerData();
}

// ---- equipment slots -----------------------------------------------------------------------

std::optional<std::string> PlayerData::EquipmentSlotFor(const Equipment& item, const std::string& passedKey) {
    if (dynamic_cast<const Weapon*>(&item)) return "0";
    if (dynamic_cast<const ArmorShield*>(&item)) return "1";
    if (dynamic_cast<const Helmet*>(&item)) return "2";
    if (dynamic_cast<const ArmorClothing*>(&item)) return "3";
    if (dynamic_cast<const Belt*>(&item)) return "4";
    if (dynamic_cast<const Shoes*>(&item)) return "5";
    if (dynamic_cast<const Gloves*>(&item)) return "6";
    if (dynamic_cast<const Jewelry*>(&item)) return "7";
    if (dynamic_cast<const Ring*>(&item)) return "8";
    if (item.ClassName() == Armor::kClassName) return passedKey;
    return std::nullopt;
}

}  // namespace GlobalClass
