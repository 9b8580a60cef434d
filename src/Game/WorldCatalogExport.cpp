/*
 * Turns one of the game's loaded catalogs, picked by name, into a JSON array. Maps, monsters and
 * NPCs share one row-by-row helper, while skills take their own path because their rows also carry
 * a key.
 */
#include "Game/WorldCatalogExport.h"

#include <string>

#include "Engine/Errors.h"
#include "Game/FunctionalNpcData.h"
#include "Game/ItemCatalogExport.h"
#include "Game/MapData.h"
#include "Game/MonsterData.h"
#include "Model/SkillData.h"
#include "Save/SkillJson.h"

namespace GlobalClass {

namespace {

// Keeps the catalog's order; an empty catalog gives an empty array.
template <class Row, class ToJson>
platform::Json Rows(const std::vector<Row>& catalog, ToJson toJson) {
    platform::Json rows = platform::Json::array();
    for (const Row& row : catalog)
        rows.push_back(toJson(row));
    return rows;
}

}  // namespace

platform::Json ExportWorldCatalog(std::string_view which) {
    if (which == "skills") {
        platform::Json rows = platform::Json::array();
        // The key lives in the map entry, not in what SkillToJson is given, so CatalogRow receives
        // both.
        for (const auto& entry : SkillManager::Skills())
            rows.push_back(CatalogRow(entry.key, SkillToJson(*entry.value)));
        return rows;
    }
    if (which == "maps") return Rows(MapData::MapList(), MapToJson);
    if (which == "monsters") return Rows(MonsterData::MonsterList(), MonsterToJson);
    if (which == "npcs") return Rows(FunctionalNpcData::NpcList(), NpcToJson);
    // The message spells out the accepted names, so a catalog added above must be added here too.
    throw engine::DataError("world catalog \"" + std::string(which) +
                            "\": unknown; the catalogs are skills, maps, monsters and npcs");
}

}  // namespace GlobalClass
