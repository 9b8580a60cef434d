#pragma once
// The one renumbering of the game's item maps (backpack, warehouse, shop stock): entries in the
// numeric order of their keys ("2" before "10"), put back under "0", "1", … so keys stay dense and
// screens can address entries by position.
#include <functional>

#include "Engine/OrderedMap.h"
#include "Model/Item.h"

namespace GlobalClass {

// Drops entries without an item, and those `keep` refuses when given. Every key the game writes is a
// decimal number; a key that is not (a hand-edited file) sorts after all of them, in map order,
// rather than stopping the game.
void RenumberDense(engine::OrderedMap<ItemPtr>& items, const std::function<bool(const Item&)>& keep = {});

}  // namespace GlobalClass
