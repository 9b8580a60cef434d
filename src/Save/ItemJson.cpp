/*
 * Turns items and affixes into JSON trees and back through the save form's shared writer and
 * reader, and cuts the class name out of a type tag.
 */
#include "Save/ItemJson.h"

#include "Save/SaveJson.h"

namespace GlobalClass {

// Keeps what stands before the first comma, trimmed of spaces: "Equipment , Game" gives
// "Equipment", and a tag without a comma is kept whole. The result points into the tag's own text.
std::string_view TypeTagClass(std::string_view tag) {
    std::string_view name = tag.substr(0, tag.find(','));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

Json ItemToJson(const Item& item, std::string_view declaredClass, std::string_view module) {
    return JsonTreeWriter(module).ItemObject(item, declaredClass);
}

ItemPtr ItemFromJson(const Json& json, std::string_view declaredClass, const std::string& path) {
    return SaveReader<JsonNode>::ReadItem(&json, declaredClass, SavePath{nullptr, path});
}

Json AffixToJson(const EquipmentAffix& affix) {
    return JsonTreeWriter().Object(affix);
}

EquipmentAffix AffixFromJson(const Json& json, const std::string& path) {
    EquipmentAffix affix;
    SaveReader<JsonNode>::ReadRecord(&json, SavePath{nullptr, path}, affix);
    return affix;
}

}  // namespace GlobalClass
