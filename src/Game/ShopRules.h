#pragma once
// Buying from the merchants' stock and selling from the backpack, as the item screen's buy and sell
// buttons carry them out. Both act on the item panel's list (GlobalData::CurrentItem) of the panel
// they belong to, and leave that list rebuilt for the screen to redraw.
#include <vector>

#include "Model/Item.h"
#include "Platform/Guid.h"

namespace GlobalClass {

class ShopRules {
public:
    // Buys the stock item with this id: only when the hero's coins reach its price. The coins are
    // taken, the item itself goes last into the backpack and leaves the stock, the shop's list is
    // gathered again and the hero is saved. False, with nothing changed, when the shop's list is not
    // the one shown, the list holds no such item, or the coins fall short.
    static bool Buy(const platform::Guid& itemId);
    // Sells the backpack item with this id: equipment brings a third of its price (remainder
    // dropped), anything else nothing. The item leaves the backpack (it does not join the stock), the
    // backpack's list is gathered again and the hero is saved. False, with nothing changed, when the
    // backpack's list is not the one shown or holds no such item.
    // A locked item is not sold either.
    static bool Sell(const platform::Guid& itemId);

    // The backpack items that selling everything up to `highestGrade` takes, in the backpack's
    // order: those `itemType` shows (-1 all, 0 potions, 1 equipment), unlocked, not worn, of that
    // grade or lower. A potion has no grade and counts as the lowest.
    static std::vector<ItemPtr> SellableUpToGrade(int itemType, int highestGrade);
    // Sells each of `items` still in the backpack and still unlocked, at its sale price, and saves
    // the hero once; the backpack's list is gathered again. The coins gained; 0 with nothing
    // changed when the backpack's list is not the one shown or none of them is left to sell.
    static int SellAll(const std::vector<ItemPtr>& items);

    // What selling an item brings.
    static int SalePrice(const Item& item);

    static void RegisterConsole();
};

}  // namespace GlobalClass
