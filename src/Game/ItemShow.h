#pragma once
// The description text of an item the player taps, in rich text: name in its grade colour, level,
// requirements, type, durability, damage or defense, sockets, affixes and price. Stateless: the item
// is looked up in the item panel's list (GlobalData::CurrentItem), which SetCurrentItem gathers.
#include <string>
#include <string_view>

#include "Platform/Guid.h"

class ItemShow {
public:
    // The text of the first item of the panel's list with this id. A record that is neither a potion
    // nor a weapon or armour piece (an empty slot's) logs "物品类型未找到!" and gives the empty text;
    // so does an id the list does not hold, with an info line saying so.
    static std::string ShowItemDetail(const platform::Guid& itemId);

    // The colour word of an equipment grade: 0 grey, 1 white, 2 blue, 3 orange, any other white.
    static std::string_view GradeColor(int equipmentGrade);

    static void RegisterConsole();
};
