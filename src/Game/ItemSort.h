#pragma once
// The orders the item lists can be shown in, and their names in settings.toml ([ui] item_sort) and
// on the sort button. Sorting changes only what the list shows: the stores keep their own order,
// which every rule that addresses entries by position relies on.
#include <string>
#include <string_view>
#include <vector>

#include "Model/Item.h"

namespace GlobalClass {

enum class ItemSortOrder { Acquired, Grade, Level, Slot };

struct ItemSort {
    // The settings' name of an order, and back; an unknown name is the stores' own order.
    static std::string_view Name(ItemSortOrder order);
    static ItemSortOrder FromName(std::string_view name);
    // The button's caption: "排序：获得", "排序：品质", "排序：等级", "排序：部位".
    static std::string Caption(ItemSortOrder order);
    // The order the sort button turns to next, back to the first after the last.
    static ItemSortOrder Next(ItemSortOrder order);

    // `items` in the order: best grade first, highest level first, or by equipment slot (the
    // slots' order, weapons first); potions after every piece of equipment in each. Items alike in
    // the order keep their stores' order among themselves.
    static void Sort(std::vector<ItemPtr>& items, ItemSortOrder order);
};

}  // namespace GlobalClass
