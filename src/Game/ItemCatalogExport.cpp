/*
 * Turns the catalog the caller names into a JSON array, built afresh on each call.
 * ExportItemCatalog picks the catalog; potions and equipment go through ItemRows, affixes through
 * a loop of their own. Both paths finish each entry in CatalogRow.
 */
#include "Game/ItemCatalogExport.h"

#include <string>
#include <utility>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "Game/GlobalData.h"
#include "Save/ItemJson.h"

namespace GlobalClass {

platform::Json CatalogRow(const std::string& key, platform::Json record) {
    platform::Json row = platform::Json::object();
    auto& members = row.get_ref<platform::Json::object_t&>();
    // `record` is this function's own copy, so its values can be moved out below; a record that is
    // not an object throws here.
    auto& fields = record.get_ref<platform::Json::object_t&>();
    members.reserve(fields.size() + 1);
    // Appended rather than inserted by name: the record's names are unique and none is "key".
    members.emplace_back("key", key);
    for (auto& field : fields)
        members.emplace_back(field.first, std::move(field.second));
    return row;
}

namespace {

platform::Json ItemRows(const engine::OrderedMap<ItemPtr>& catalog) {
    // Read once, so every row is written with the same module.
    const std::string module = engine::Settings::Current().TypeModule();
    platform::Json rows = platform::Json::array();
    for (const auto& entry : catalog)
        rows.push_back(CatalogRow(entry.key, ItemToJson(*entry.value, Item::kClassName, module)));
    return rows;
}

}  // namespace

platform::Json ExportItemCatalog(std::string_view which) {
    if (which == "potions") return ItemRows(GlobalData::PotionDictionary());
    if (which == "equipment") return ItemRows(GlobalData::EquipmentDictionary());
    if (which == "affixes") {
        // Affixes are held by value and are not items, so they take no class name or module.
        platform::Json rows = platform::Json::array();
        for (const auto& entry : GlobalData::EquipmentAffixInfo())
            rows.push_back(CatalogRow(entry.key, AffixToJson(entry.value)));
        return rows;
    }
    // Matching is exact, so "Potions" ends here too.
    throw engine::DataError("item catalog \"" + std::string(which) +
                            "\": unknown; the catalogs are potions, equipment and affixes");
}

}  // namespace GlobalClass
