#pragma once
// The description text of an item the player taps, in rich text: name in its grade colour, level,
// requirements, type, durability, damage or defense, sockets, affixes and price. Stateless: the item
// is looked up in the item panel's list (GlobalData::CurrentItem), which SetCurrentItem gathers.
#include <string>
#include <string_view>

#include "Platform/Guid.h"

class Item;

class ItemShow {
public:
    // The text of the first item of the panel's list with this id. A record that is neither a potion
    // nor a weapon or armour piece (an empty slot's) logs "物品类型未找到!" and gives the empty text;
    // so does an id the list does not hold, with an info line saying so.
    static std::string ShowItemDetail(const platform::Guid& itemId);

    // The short line an item's entry shows beside its name, in the item's colour: a lock marker
    // "[锁]" when locked, then level, kind and price ("5级 剑 20金"); the price is the one the
    // description shows in the same list (a sale's in the backpack).
    static std::string EntryDetail(const Item& item, bool backpack);

    // How a piece of equipment differs from what is worn in the slot it would go to, a line per
    // number that differs: better in green, worse in red, with the difference signed. "未装备" when
    // that slot is empty; the empty text for a potion or a piece with no slot of its own.
    static std::string CompareWithWorn(const Item& item);

    // The colour word of an equipment grade: 0 grey, 1 white, 2 blue, 3 orange, any other white.
    static std::string_view GradeColor(int equipmentGrade);

    static void RegisterConsole();
};
