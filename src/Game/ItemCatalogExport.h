#pragma once
// The item catalogs as JSON for players and modders (`gloomhold data potions|equipment|affixes`):
// one object per row in catalog order, the row's key first and then every field under its own name,
// items in the save file's form (so each row names its class in "$type").
#include <string>
#include <string_view>

#include "Platform/Json.h"

namespace GlobalClass {

// `which` is "potions", "equipment" or "affixes"; throws engine::DataError for any other name.
platform::Json ExportItemCatalog(std::string_view which);

// One exported row of a keyed catalog (the world's skills too): "key" first, then the members of
// `record`, an object, in their order.
platform::Json CatalogRow(const std::string& key, platform::Json record);

}  // namespace GlobalClass
