/*
 * Orders a list of items by grade, level or equipment slot, and translates the orders to and from
 * their settings names and button captions. One table, kOrders, holds the names, the captions and
 * the cycle of the button. Sorting turns each item into an integer key and sorts stably by it.
 */
#include "Game/ItemSort.h"

#include <algorithm>
#include <climits>

#include "Game/PlayerData.h"

namespace GlobalClass {

namespace {

struct Named {
    ItemSortOrder order;
    std::string_view name;
    std::string_view caption;
};

// The row order is the order Next steps through, and the first row is Find's fallback.
constexpr Named kOrders[] = {
    {ItemSortOrder::Acquired, "acquired", "获得"},
    {ItemSortOrder::Grade, "grade", "品质"},
    {ItemSortOrder::Level, "level", "等级"},
    {ItemSortOrder::Slot, "slot", "部位"},
};

const Named& Find(ItemSortOrder order) {
    for (const Named& n : kOrders)
        if (n.order == order) return n;
    return kOrders[0];
}

// Smaller comes first. A potion has no grade and no slot: it goes after all equipment.
int Key(const Item& item, ItemSortOrder order) {
    const auto* equipment = dynamic_cast<const Equipment*>(&item);
    switch (order) {
        // Grade and level are negated so that higher values sort first: grade 3 gives -3, which
        // comes before grade 0.
        case ItemSortOrder::Grade:
            return equipment ? -equipment->equipmentGrade : INT_MAX;
        case ItemSortOrder::Level:
            return equipment ? -item.itemLevel : INT_MAX;
        case ItemSortOrder::Slot: {
            if (!equipment) return INT_MAX;
            // A plain armour piece has no slot of its own; it goes after the nine.
            const auto slot = PlayerData::EquipmentSlotFor(*equipment, "9");
            // INT_MAX - 1 keeps equipment without a slot behind the other pieces but still ahead
            // of potions.
            return slot ? std::stoi(*slot) : INT_MAX - 1;
        }
        case ItemSortOrder::Acquired:
            break;
    }
    return 0;
}

}  // namespace

std::string_view ItemSort::Name(ItemSortOrder order) {
    return Find(order).name;
}

ItemSortOrder ItemSort::FromName(std::string_view name) {
    for (const Named& n : kOrders)
        if (n.name == name) return n.order;
    return ItemSortOrder::Acquired;
}

std::string ItemSort::Caption(ItemSortOrder order) {
    return "排序：" + std::string(Find(order).caption);
}

ItemSortOrder ItemSort::Next(ItemSortOrder order) {
    for (std::size_t i = 0; i < std::size(kOrders); ++i)
        if (kOrders[i].order == order) return kOrders[(i + 1) % std::size(kOrders)].order;
    return ItemSortOrder::Acquired;
}

void ItemSort::Sort(std::vector<ItemPtr>& items, ItemSortOrder order) {
    if (order == ItemSortOrder::Acquired) return;
    // Keys are computed again at each comparison, and the pointers must not be null because they
    // are dereferenced.
    std::stable_sort(items.begin(), items.end(),
                     [order](const ItemPtr& a, const ItemPtr& b) { return Key(*a, order) < Key(*b, order); });
}

}  // namespace GlobalClass
