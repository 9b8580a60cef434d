// The base item catalogs and the affix catalog, one row a line in catalog order.
#include "Scripts/GlobalClass/GlobalData.h"

void GlobalData::CreatePotionDictionary(engine::OrderedMap<ItemPtr>&) {}

void GlobalData::CreateWeaponDictionary(engine::OrderedMap<ItemPtr>&) {}

void GlobalData::CreateArmorDictionary(engine::OrderedMap<ItemPtr>&) {}

void GlobalData::CreateAffixInfo(engine::OrderedMap<EquipmentAffix>&) {}
