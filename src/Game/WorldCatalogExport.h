#pragma once
// The world's catalogs as JSON for players and modders (`gloomhold data skills|maps|monsters|npcs`):
// one object per row in catalog order, the row's key first where the catalog has keys (the skills),
// then every field under its own name; skills in the save file's form, level rows included.
#include <string_view>

#include "Platform/Json.h"

namespace GlobalClass {

// `which` is "skills", "maps", "monsters" or "npcs"; throws engine::DataError for any other name.
platform::Json ExportWorldCatalog(std::string_view which);

}  // namespace GlobalClass
