/*
 * Exports one named catalog as a JSON array, a row for each entry in the catalog's order, with the
 * entry's key put before the record's members. Items and affixes are written by the ItemJson
 * functions; a name other than the three known ones throws DataError.
 */
#include "Scripts/GlobalClass/ItemCatalogExport.h"

#include <string>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/ItemJson.h"

namespace GlobalClass {

namespace {

// The key goes in front of the record's own members.
platform::Json WithKey(const std::string& key, const platform::Json& record) {
    platform::Json row = platform::Json::object();
    row["key"] = key;
    for (auto it = record.begin(); it != record.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

platform::Json ItemRows(const engine::OrderedMap<ItemPtr>& catalog) {
    const std::string module = engine::Settings::Current().TypeModule();
    platform::Json rows = platform::Json::array();
    // Item is the declared class for every row, so an entry of another class carries a $type made
    // with the module name. Each entry must hold an item, as its pointer is followed directly.
    for (const auto& entry : catalog)
        rows.push_back(WithKey(entry.key, ItemToJson(*entry.value, Item::kClassName, module)));
    return rows;
}

}  // namespace

platform::Json ExportItemCatalog(std::string_view which) {
    if (which == "potions") return ItemRows(GlobalData::PotionDictionary());
    if (which == "equipment") return ItemRows(GlobalData::EquipmentDictionary());
    if (which == "affixes") {
        platform::Json rows = platform::Json::array();
        for (const auto& entry : GlobalData::EquipmentAffixInfo())
            rows.push_back(WithKey(entry.key, AffixToJson(entry.value)));
        return rows;
    }
    throw engine::DataError("item catalog \"" + std::string(which) +
                            "\": unknown; the catalogs are potions, equipment and affixes");
}

}  // namespace GlobalClass
