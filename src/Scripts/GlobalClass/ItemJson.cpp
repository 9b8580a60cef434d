/*
 * Turns items and affixes into JSON and back. ItemToJson writes a $type tag only when the item's
 * class differs from the class declared for its place; ItemFromJson reads the tag first, makes an
 * item of that class, checks that it fits the declared class and only then fills it. WriteFields
 * and ReadFields go through the same classes with the same member names, so a field added to one
 * must be added to the other to survive the round trip. Bad input is reported through ObjectReader
 * with its path.
 */
#include "Scripts/GlobalClass/ItemJson.h"

#include "Scripts/GlobalClass/SaveJson.h"

namespace GlobalClass {

namespace {

// Item admits everything, and Equipment, Weapon and Armor admit whatever derives from them. Any
// other declared class must match the item's own class name exactly, so a class derived from it
// would be refused.
bool Derives(const Item& item, std::string_view declaredClass) {
    if (declaredClass == "Item") return true;
    if (declaredClass == "Equipment") return dynamic_cast<const Equipment*>(&item) != nullptr;
    if (declaredClass == "Weapon") return dynamic_cast<const Weapon*>(&item) != nullptr;
    if (declaredClass == "Armor") return dynamic_cast<const Armor*>(&item) != nullptr;
    return item.ClassName() == declaredClass;
}

// The class tests are separate ifs rather than a chain, so an item collects the members of each
// class it is made of, base class first: for a sword the Item, Equipment, Weapon and Sword
// members.
void WriteFields(const Item& item, Json& j) {
    j["itemId"] = item.itemId.ToString();
    j["itemName"] = TextToJson(item.itemName);
    j["itemType"] = item.itemType;
    j["itemLevel"] = item.itemLevel;
    j["itemNum"] = item.itemNum;
    j["itemIcon"] = nullptr;  // pictures are never stored
    j["itemPrice"] = item.itemPrice;
    if (const auto* p = dynamic_cast<const Potion*>(&item)) {
        j["healthRestoreAmount"] = p->healthRestoreAmount;
        j["magicRestoreAmount"] = p->magicRestoreAmount;
        j["healthRestoreEfficiency"] = p->healthRestoreEfficiency;
        j["magicRestoreEfficiency"] = p->magicRestoreEfficiency;
    }
    if (const auto* e = dynamic_cast<const Equipment*>(&item)) {
        j["equipmentGrade"] = e->equipmentGrade;
        j["equipmentType"] = TextToJson(e->equipmentType);
        j["Socket"] = e->Socket;
        j["itemCurrentDurability"] = e->itemCurrentDurability;
        j["itemDurability"] = e->itemDurability;
        j["requiredLevel"] = e->requiredLevel;
        j["requiredStrength"] = e->requiredStrength;
        j["requiredDexterity"] = e->requiredDexterity;
        j["requiredEnergy"] = e->requiredEnergy;
        // Affixes keep their map keys as member names, which ReadFields uses as the keys again.
        Json affixes = Json::object();
        for (const auto& entry : e->EquipmentAffixes)
            affixes[entry.key] = AffixToJson(entry.value);
        j["EquipmentAffixes"] = std::move(affixes);
    }
    if (const auto* w = dynamic_cast<const Weapon*>(&item)) {
        j["WeaponType"] = w->WeaponType;
        j["isOneHanded"] = w->isOneHanded;
        j["attackSpeed"] = w->attackSpeed;
        j["physicalMaxattack"] = w->physicalMaxattack;
        j["physicalMinattack"] = w->physicalMinattack;
        j["magicMaxattack"] = w->magicMaxattack;
        j["magicMinattack"] = w->magicMinattack;
    }
    if (const auto* s = dynamic_cast<const Sword*>(&item)) {
        j["OneHandMinDamage"] = s->OneHandMinDamage;
        j["OneHandMaxDamage"] = s->OneHandMaxDamage;
    }
    if (const auto* a = dynamic_cast<const Armor*>(&item)) {
        j["ArmorType"] = a->ArmorType;
        j["ArmorMinDefense"] = a->ArmorMinDefense;
        j["ArmorMaxDefense"] = a->ArmorMaxDefense;
        j["ArmorBlock"] = a->ArmorBlock;
    }
    // Clothing and shields each have a ClothingType of their own, so both casts are needed for the
    // one member name.
    if (const auto* c = dynamic_cast<const ArmorClothing*>(&item))
        j["ClothingType"] = TextToJson(c->ClothingType);
    if (const auto* s = dynamic_cast<const ArmorShield*>(&item))
        j["ClothingType"] = TextToJson(s->ClothingType);
    if (const auto* b = dynamic_cast<const Belt*>(&item)) j["CheckeredBelt"] = b->CheckeredBelt;
}

// The item must already be of its final class, since the casts decide which members are looked
// for. itemIcon is written as null and is not read back.
void ReadFields(const ObjectReader& r, Item& item) {
    r.Read("itemId", item.itemId);
    r.Read("itemName", item.itemName);
    r.Read("itemType", item.itemType);
    r.Read("itemLevel", item.itemLevel);
    r.Read("itemNum", item.itemNum);
    r.Read("itemPrice", item.itemPrice);
    if (auto* p = dynamic_cast<Potion*>(&item)) {
        r.Read("healthRestoreAmount", p->healthRestoreAmount);
        r.Read("magicRestoreAmount", p->magicRestoreAmount);
        r.Read("healthRestoreEfficiency", p->healthRestoreEfficiency);
        r.Read("magicRestoreEfficiency", p->magicRestoreEfficiency);
    }
    if (auto* e = dynamic_cast<Equipment*>(&item)) {
        r.Read("equipmentGrade", e->equipmentGrade);
        r.Read("equipmentType", e->equipmentType);
        r.Read("Socket", e->Socket);
        r.Read("itemCurrentDurability", e->itemCurrentDurability);
        r.Read("itemDurability", e->itemDurability);
        r.Read("requiredLevel", e->requiredLevel);
        r.Read("requiredStrength", e->requiredStrength);
        r.Read("requiredDexterity", e->requiredDexterity);
        r.Read("requiredEnergy", e->requiredEnergy);
        // A missing or null member leaves the affixes as the new item came; anything else but an
        // object is refused.
        if (const Json* affixes = r.Find("EquipmentAffixes"); affixes && !affixes->is_null()) {
            if (!affixes->is_object()) r.Fail("EquipmentAffixes", "must be an object of affixes");
            for (auto it = affixes->begin(); it != affixes->end(); ++it) {
                // The key joins the path, so an error inside an affix names the affix it was found
                // in.
                e->EquipmentAffixes.Set(
                    it.key(), AffixFromJson(it.value(), r.PathOf("EquipmentAffixes") + "." + it.key()));
            }
        }
    }
    if (auto* w = dynamic_cast<Weapon*>(&item)) {
        r.Read("WeaponType", w->WeaponType);
        r.Read("isOneHanded", w->isOneHanded);
        r.Read("attackSpeed", w->attackSpeed);
        r.Read("physicalMaxattack", w->physicalMaxattack);
        r.Read("physicalMinattack", w->physicalMinattack);
        r.Read("magicMaxattack", w->magicMaxattack);
        r.Read("magicMinattack", w->magicMinattack);
    }
    if (auto* s = dynamic_cast<Sword*>(&item)) {
        r.Read("OneHandMinDamage", s->OneHandMinDamage);
        r.Read("OneHandMaxDamage", s->OneHandMaxDamage);
    }
    if (auto* a = dynamic_cast<Armor*>(&item)) {
        r.Read("ArmorType", a->ArmorType);
        r.Read("ArmorMinDefense", a->ArmorMinDefense);
        r.Read("ArmorMaxDefense", a->ArmorMaxDefense);
        r.Read("ArmorBlock", a->ArmorBlock);
    }
    if (auto* c = dynamic_cast<ArmorClothing*>(&item)) r.Read("ClothingType", c->ClothingType);
    if (auto* s = dynamic_cast<ArmorShield*>(&item)) r.Read("ClothingType", s->ClothingType);
    if (auto* b = dynamic_cast<Belt*>(&item)) r.Read("CheckeredBelt", b->CheckeredBelt);
}

}  // namespace

// Cuts the tag at its first comma and trims spaces: "Sword, Game" and " Sword " both give "Sword".
// Without a comma find returns npos and the whole tag is taken; a blank tag gives an empty name.
// The result is a view into the tag's text, so the caller must keep that text alive.
std::string_view TypeTagClass(std::string_view tag) {
    std::string_view name = tag.substr(0, tag.find(','));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

Json ItemToJson(const Item& item, std::string_view declaredClass, std::string_view module) {
    Json j = Json::object();
    // The tag goes in before the fields because ItemFromJson accepts $type only as the first
    // member.
    if (item.ClassName() != declaredClass)
        j["$type"] = std::string(item.ClassName()) + ", " + std::string(module);
    WriteFields(item, j);
    return j;
}

// A JSON null becomes a null ItemPtr, not an error. Without a $type the item is of the declared
// class itself.
ItemPtr ItemFromJson(const Json& json, std::string_view declaredClass, const std::string& path) {
    if (json.is_null()) return nullptr;
    ObjectReader reader(json, path);
    std::string_view className = declaredClass;
    // Declared outside the loop because className ends up as a view into it.
    std::string tag;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "$type") continue;
        if (it != json.begin()) reader.Fail("$type", "must be the first member of its object");
        if (!it.value().is_string()) reader.Fail("$type", "must be a text");
        tag = it.value().get<std::string>();
        className = TypeTagClass(tag);
    }
    ItemPtr item = MakeItemOfClass(className);
    // The lines below use *item, so they count on Fail not returning.
    if (!item) reader.Fail("$type", "unknown class \"" + std::string(className) + "\"");
    // Checked before any field is read, so a tag naming a potion where a Weapon is declared fails
    // here.
    if (!Derives(*item, declaredClass))
        reader.Fail("$type", "a " + std::string(className) + " cannot stand where " +
                                 std::string(declaredClass) + " is declared");
    ReadFields(reader, *item);
    return item;
}

Json AffixToJson(const EquipmentAffix& a) {
    Json j = Json::object();
    j["AffixName"] = TextToJson(a.AffixName);
    j["AffixType"] = TextToJson(a.AffixType);
    j["AffixTypeDesc"] = TextToJson(a.AffixTypeDesc);
    j["MinLevel"] = a.MinLevel;
    j["AffixPosition"] = a.AffixPosition;
    j["CurrentLowerValue"] = a.CurrentLowerValue;
    j["CurrentUpperValue"] = a.CurrentUpperValue;
    j["MinLowerLimit"] = a.MinLowerLimit;
    j["MinUpperLimit"] = a.MinUpperLimit;
    j["MaxLowerLimit"] = a.MaxLowerLimit;
    j["MaxUpperLimit"] = a.MaxUpperLimit;
    j["DurationSseconds"] = a.DurationSseconds;
    j["ValueType"] = TextToJson(a.ValueType);
    j["ActiveTime"] = TextToJson(a.ActiveTime);
    // Null marks an unset value, which keeps it apart from one that is set but empty.
    if (a.UnavailableEquipments) {
        j["UnavailableEquipments"] = *a.UnavailableEquipments;
    } else {
        j["UnavailableEquipments"] = nullptr;
    }
    return j;
}

// Starts from a default EquipmentAffix and fills it member by member with the names AffixToJson
// writes. Unlike ItemFromJson it has no null case of its own: any value goes straight to
// ObjectReader.
EquipmentAffix AffixFromJson(const Json& json, const std::string& path) {
    ObjectReader r(json, path);
    EquipmentAffix a;
    r.Read("AffixName", a.AffixName);
    r.Read("AffixType", a.AffixType);
    r.Read("AffixTypeDesc", a.AffixTypeDesc);
    r.Read("MinLevel", a.MinLevel);
    r.Read("AffixPosition", a.AffixPosition);
    r.Read("CurrentLowerValue", a.CurrentLowerValue);
    r.Read("CurrentUpperValue", a.CurrentUpperValue);
    r.Read("MinLowerLimit", a.MinLowerLimit);
    r.Read("MinUpperLimit", a.MinUpperLimit);
    r.Read("MaxLowerLimit", a.MaxLowerLimit);
    r.Read("MaxUpperLimit", a.MaxUpperLimit);
    r.Read("DurationSseconds", a.DurationSseconds);
    r.Read("ValueType", a.ValueType);
    r.Read("ActiveTime", a.ActiveTime);
    r.Read("UnavailableEquipments", a.UnavailableEquipments);
    return a;
}

}  // namespace GlobalClass
