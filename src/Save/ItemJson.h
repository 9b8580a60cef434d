#pragma once
// Items and affixes in the save file's form, as JSON trees: one member per field of the record's
// class and of every class it derives from (base classes first, listed in SaveForm.h), "$type" first
// when the record's class differs from the class the container declares. Made in SaveJson.cpp.
#include <string>
#include <string_view>

#include "Model/Item.h"
#include "Platform/Json.h"

namespace GlobalClass {

// `declaredClass` is the container's value class ("Item" for the backpack, "Equipment" for the slots);
// `module` is the game module name the type tags carry.
platform::Json ItemToJson(const Item& item, std::string_view declaredClass, std::string_view module);
// Builds the record the object describes; nullptr for a JSON null. Throws DataError naming `path`.
ItemPtr ItemFromJson(const platform::Json& json, std::string_view declaredClass, const std::string& path);

platform::Json AffixToJson(const EquipmentAffix& affix);
EquipmentAffix AffixFromJson(const platform::Json& json, const std::string& path);

}  // namespace GlobalClass
