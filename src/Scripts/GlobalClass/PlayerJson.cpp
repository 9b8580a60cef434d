/*
 * Converts the hero's records to JSON trees and back. Writers build a tree from the top down: the
 * root writer calls the map, detail, pet and bookkeeping writers, and they add their members
 * through Append. The root reader walks the same members, handing each nested value to its own
 * reader along with the path to name in errors. Writers and readers share member names only as
 * matching string literals, except for the derived attributes, where both sides loop over one
 * table. A name or tag changed on one side must be changed on the other.
 */
#include "Scripts/GlobalClass/PlayerJson.h"

#include <iterator>
#include <utility>

#include "Scripts/GlobalClass/ItemJson.h"
#include "Scripts/GlobalClass/SaveJson.h"
#include "Scripts/GlobalClass/SkillJson.h"

namespace GlobalClass {

namespace {

// ---- the derived-attribute record's members --------------------------------------------------

struct DetailField {
    // The key in the JSON object, used for writing and reading alike, so renaming one changes the
    // save form in both directions.
    const char* name;
    // Exactly one of the two member pointers is set in a row, and the loops over the table test
    // this one to choose between them. The builders Real and Whole keep that rule, so rows are
    // best made through them.
    float PlayerDetail::*real;
    // The size check under the table counts sizeof(float) for each row, including these int rows,
    // so it works only while int and float have the same size.
    int PlayerDetail::*whole;
};

// The parameter type makes the compiler reject an int member here, so a row cannot claim the wrong
// kind of number.
constexpr DetailField Real(const char* name, float PlayerDetail::*member) {
    return {name, member, nullptr};
}
// Counterpart for int members such as CharASL. The null in the middle is what sends the loops to
// the int branch.
constexpr DetailField Whole(const char* name, int PlayerDetail::*member) {
    return {name, nullptr, member};
}

// Every field in declared order: the file writes the members in this order.
constexpr DetailField kDetailFields[] = {
    Real("BascMana", &PlayerDetail::BascMana),
    Real("DirectEqutMana", &PlayerDetail::DirectEqutMana),
    Real("DircetSkillMana", &PlayerDetail::DircetSkillMana),
    Real("BascLife", &PlayerDetail::BascLife),
    Real("DirectEqutLife", &PlayerDetail::DirectEqutLife),
    Real("DircetSkillLife", &PlayerDetail::DircetSkillLife),
    Real("BascStr", &PlayerDetail::BascStr),
    Real("DirectEqutStr", &PlayerDetail::DirectEqutStr),
    Real("DircetSkillStr", &PlayerDetail::DircetSkillStr),
    Real("BascDex", &PlayerDetail::BascDex),
    Real("DirectEqutDexa", &PlayerDetail::DirectEqutDexa),
    Real("DircetSkillDex", &PlayerDetail::DircetSkillDex),
    Real("BascVit", &PlayerDetail::BascVit),
    Real("DirectEqutVit", &PlayerDetail::DirectEqutVit),
    Real("DircetSkillVit", &PlayerDetail::DircetSkillVit),
    Real("BascEne", &PlayerDetail::BascEne),
    Real("DirectEqutEne", &PlayerDetail::DirectEqutEne),
    Real("DircetSkillEne", &PlayerDetail::DircetSkillEne),
    Real("LeftMinAttack", &PlayerDetail::LeftMinAttack),
    Real("LeftMaxAttack", &PlayerDetail::LeftMaxAttack),
    Real("RightMinAttack", &PlayerDetail::RightMinAttack),
    Real("RightMaxAttack", &PlayerDetail::RightMaxAttack),
    Real("LeftWeaponEnhanceDamage", &PlayerDetail::LeftWeaponEnhanceDamage),
    Real("RightWeaponEnhanceDamage", &PlayerDetail::RightWeaponEnhanceDamage),
    Real("NonWeaponDamageBonusPercentage", &PlayerDetail::NonWeaponDamageBonusPercentage),
    Real("DirectMinDamage", &PlayerDetail::DirectMinDamage),
    Real("DirectMaxDamage", &PlayerDetail::DirectMaxDamage),
    Real("SkillDamage", &PlayerDetail::SkillDamage),
    Real("NaturalMindamage", &PlayerDetail::NaturalMindamage),
    Real("NaturalMaxdamage", &PlayerDetail::NaturalMaxdamage),
    Real("FireMindamage", &PlayerDetail::FireMindamage),
    Real("FireMaxdamage", &PlayerDetail::FireMaxdamage),
    Real("FrostMindamage", &PlayerDetail::FrostMindamage),
    Real("FrostMaxdamage", &PlayerDetail::FrostMaxdamage),
    Real("LightningMindamage", &PlayerDetail::LightningMindamage),
    Real("LightningMaxdamage", &PlayerDetail::LightningMaxdamage),
    Real("AttackRating", &PlayerDetail::AttackRating),
    Real("HitFactor", &PlayerDetail::HitFactor),
    Real("BascAR", &PlayerDetail::BascAR),
    Real("DirectEqutBonus", &PlayerDetail::DirectEqutBonus),
    Real("DircetSkillBonus", &PlayerDetail::DircetSkillBonus),
    Real("LefthandSpeed", &PlayerDetail::LefthandSpeed),
    Real("RighthandSpeed", &PlayerDetail::RighthandSpeed),
    Real("SkillSpeedBonus", &PlayerDetail::SkillSpeedBonus),
    Real("EqutSpeedBonus", &PlayerDetail::EqutSpeedBonus),
    Real("EvasionAttribute", &PlayerDetail::EvasionAttribute),
    Real("ArmorClass", &PlayerDetail::ArmorClass),
    Real("EqutArmorClass", &PlayerDetail::EqutArmorClass),
    Real("SkillArmorClass", &PlayerDetail::SkillArmorClass),
    Real("CharBlock", &PlayerDetail::CharBlock),
    Real("EqutBlock", &PlayerDetail::EqutBlock),
    Real("SkillBlock", &PlayerDetail::SkillBlock),
    Real("NaturalResistance", &PlayerDetail::NaturalResistance),
    Real("FireResistance", &PlayerDetail::FireResistance),
    Real("FrostResistance", &PlayerDetail::FrostResistance),
    Real("LightningResistance", &PlayerDetail::LightningResistance),
    Real("EqutResistance", &PlayerDetail::EqutResistance),
    Real("EqutNaturalResistance", &PlayerDetail::EqutNaturalResistance),
    Real("EqutFireResistance", &PlayerDetail::EqutFireResistance),
    Real("EqutFrostResistance", &PlayerDetail::EqutFrostResistance),
    Real("EqutLightningResistance", &PlayerDetail::EqutLightningResistance),
    Real("SkillResistance", &PlayerDetail::SkillResistance),
    Real("SkillNaturalResistance", &PlayerDetail::SkillNaturalResistance),
    Real("SkillFireResistance", &PlayerDetail::SkillFireResistance),
    Real("SkillFrostResistance", &PlayerDetail::SkillFrostResistance),
    Real("SkillLightningResistance", &PlayerDetail::SkillLightningResistance),
    Real("CharPDR", &PlayerDetail::CharPDR),
    Real("EqutPDR", &PlayerDetail::EqutPDR),
    Real("SkillPDR", &PlayerDetail::SkillPDR),
    Real("CharMDR", &PlayerDetail::CharMDR),
    Real("EqutMDR", &PlayerDetail::EqutMDR),
    Real("SkillMDR", &PlayerDetail::SkillMDR),
    Real("CharATD", &PlayerDetail::CharATD),
    Real("EqutATD", &PlayerDetail::EqutATD),
    Real("SkillATD", &PlayerDetail::SkillATD),
    Whole("CharASL", &PlayerDetail::CharASL),
    Whole("CharSTL", &PlayerDetail::CharSTL),
    Real("CriticalHitRate", &PlayerDetail::CriticalHitRate),
    Real("EqutCriticalHitRate", &PlayerDetail::EqutCriticalHitRate),
    Real("SkillCriticalHitRate", &PlayerDetail::SkillCriticalHitRate),
    Real("CriticalHitDamage", &PlayerDetail::CriticalHitDamage),
    Real("EqutCriticalHitDamage", &PlayerDetail::EqutCriticalHitDamage),
    Real("SkillCriticalHitDamage", &PlayerDetail::SkillCriticalHitDamage),
    Real("LifeStealRate", &PlayerDetail::LifeStealRate),
    Real("EqutLifeStealRate", &PlayerDetail::EqutLifeStealRate),
    Real("SkillLifeStealRate", &PlayerDetail::SkillLifeStealRate),
    Real("ManaStealRate", &PlayerDetail::ManaStealRate),
    Real("EqutManaStealRate", &PlayerDetail::EqutManaStealRate),
    Real("SkillManaStealRate", &PlayerDetail::SkillManaStealRate),
    Whole("CharBGD", &PlayerDetail::CharBGD),
    Whole("CharBMID", &PlayerDetail::CharBMID),
    Whole("CharRPD", &PlayerDetail::CharRPD),

};

// A field added to the record without a row here would silently vanish from the save file.
static_assert(std::size(kDetailFields) * sizeof(float) == sizeof(PlayerDetail),
              "every PlayerDetail field needs its row in kDetailFields");

// Members are appended without the ordered map's look-up for an existing name: the keys come from a
// map of unique keys, and the look-up would make writing a large backpack quadratic.
void Append(Json& object, std::string key, Json value) {
    // get_ref gives the container inside the JSON value and throws if the value is not an object,
    // which is why each writer starts from Json::object() and not from an empty Json. Nothing here
    // notices a repeated key: appending the same name twice would write it twice.
    object.get_ref<Json::object_t&>().emplace_back(std::move(key), std::move(value));
}

// Fetches a member that must be a map. Absent and null both give nullptr, so the caller skips its
// loop and the record's map stays empty. Any other kind of value is an error.
const Json* ObjectMember(const ObjectReader& r, std::string_view member, const char* what) {
    const Json* v = r.Find(member);
    if (!v || v->is_null()) return nullptr;
    // The message names what was expected and what was found: a list under "backpackManager" reads
    // "must be an object of items, found array". The return below relies on Fail throwing.
    if (!v->is_object())
        r.Fail(member, std::string("must be an object of ") + what + ", found " + v->type_name());
    return v;
}

}  // namespace

// ---- maps ----------------------------------------------------------------------------------

Json ItemMapToJson(const engine::OrderedMap<ItemPtr>& items, std::string_view module) {
    // Starting from an object means an empty map is written as {} and not as null. Entries keep
    // the map's own order, and a key whose pointer is null is written with a null value, so the
    // slot name is not lost.
    Json j = Json::object();
    for (const auto& e : items)
        Append(j, e.key, e.value ? ItemToJson(*e.value, "Item", module) : Json());
    return j;
}

// Differs from ItemMapToJson in the map's element type and in the word "Equipment" given to
// ItemToJson. SaveRecordFromJson gives ItemFromJson the same word for these slots, so the two
// belong together.
Json EquipmentMapToJson(const engine::OrderedMap<std::shared_ptr<Equipment>>& slots,
                        std::string_view module) {
    Json j = Json::object();
    for (const auto& e : slots)
        Append(j, e.key, e.value ? ItemToJson(*e.value, "Equipment", module) : Json());
    return j;
}

// Takes no module name because skills carry no type tag. A null skill keeps its key and is written
// as null.
Json SkillMapToJson(const engine::OrderedMap<SkillPtr>& skills) {
    Json j = Json::object();
    for (const auto& e : skills)
        Append(j, e.key, e.value ? SkillToJson(*e.value) : Json());
    return j;
}

// ---- PlayerDetail ----------------------------------------------------------------------------

Json PlayerDetailToJson(const PlayerDetail& detail) {
    Json j = Json::object();
    // Testing f.real is sound for the first member as well: a pointer to a data member is null
    // only when set so, even if the member sits at offset 0. Both branches build a Json so that
    // the float and int cases have one common type.
    for (const DetailField& f : kDetailFields)
        Append(j, f.name, f.real ? Json(detail.*f.real) : Json(detail.*f.whole));
    return j;
}

// A null value gives a default-constructed record and not an error. SaveRecordFromJson depends on
// this, since it checks only that the member is present before calling.
PlayerDetail PlayerDetailFromJson(const Json& json, const std::string& path) {
    PlayerDetail detail;
    if (json.is_null()) return detail;
    ObjectReader r(json, path);
    // Uses the same table as the writer, so one new row makes a field both written and read.
    for (const DetailField& f : kDetailFields) {
        if (f.real) {
            r.Read(f.name, detail.*f.real);
        } else {
            // Reached only for Whole rows, where real is null. Applying a null member pointer
            // would be undefined behaviour, so the test must come before either access.
            r.Read(f.name, detail.*f.whole);
        }
    }
    return detail;
}

// ---- PlayerOtherInfo, pets -------------------------------------------------------------------

Json PlayerOtherInfoToJson(const PlayerOtherInfo& info) {
    Json j = Json::object();
    Append(j, "TrialTowerTimes", info.TrialTowerTimes);
    // The time is stored as ISO 8601 text, while the reader passes the time member itself to Read,
    // so that text must stay in a form Read accepts.
    Append(j, "LastdateTime", info.LastdateTime.ToIso8601());
    Append(j, "GameVersion", TextToJson(info.GameVersion));
    return j;
}

PlayerOtherInfo PlayerOtherInfoFromJson(const Json& json, const std::string& path) {
    PlayerOtherInfo info;
    // Same rule as for the derived attributes: null means a default record, which lets the root
    // reader leave the null check to this function.
    if (json.is_null()) return info;
    ObjectReader r(json, path);
    r.Read("TrialTowerTimes", info.TrialTowerTimes);
    r.Read("LastdateTime", info.LastdateTime);
    r.Read("GameVersion", info.GameVersion);
    return info;
}

Json PetToJson(const PlayerSaveData::PetData& pet) {
    Json j = Json::object();
    Append(j, "id", pet.id);
    // The name and type are optional strings, so they go through TextToJson, while the plain
    // numbers are appended directly.
    Append(j, "name", TextToJson(pet.name));
    Append(j, "type", TextToJson(pet.type));
    Append(j, "level", pet.level);
    return j;
}

PlayerSaveData::PetData PetFromJson(const Json& json, const std::string& path) {
    // There is no early return for null here, unlike the two record readers above: a null entry in
    // the pet list goes to ObjectReader like any other value.
    ObjectReader r(json, path);
    PlayerSaveData::PetData pet;
    r.Read("id", pet.id);
    r.Read("name", pet.name);
    r.Read("type", pet.type);
    r.Read("level", pet.level);
    return pet;
}

// ---- the root record -------------------------------------------------------------------------

Json SaveRecordToJson(const PlayerSaveData::PlayerData& p, std::string_view module) {
    // The order of the Append calls is the order of the members in the document, so a new member's
    // position here matters. The keys mix two styles, such as "backpackManager" and "Warehouses",
    // and must be kept letter for letter.
    Json j = Json::object();
    Append(j, "level", p.level);
    Append(j, "currentExp", p.currentExp);
    Append(j, "requiredExp", p.requiredExp);
    Append(j, "force", p.force);
    Append(j, "coins", p.coins);
    Append(j, "diamonds", p.diamonds);
    Append(j, "playerId", p.playerId);
    Append(j, "playerName", p.playerName);
    Append(j, "currentArea", p.currentArea);
    Append(j, "allowArea", p.allowArea);
    Append(j, "strength", p.strength);
    Append(j, "dexterity", p.dexterity);
    Append(j, "vitality", p.vitality);
    Append(j, "energy", p.energy);
    Append(j, "life", p.life);
    Append(j, "mana", p.mana);
    Append(j, "characterClass", p.characterClass);
    // Created as an array up front so that a hero without pets gets [] and not null.
    Json pets = Json::array();
    for (const PlayerSaveData::PetData& pet : p.petDataList)
        pets.push_back(PetToJson(pet));
    // The finished list is moved into the tree, which avoids copying every pet; pets must not be
    // used after this.
    Append(j, "petDataList", std::move(pets));
    Append(j, "EquippedItems", EquipmentMapToJson(p.EquippedItems, module));
    Append(j, "backpackManager", ItemMapToJson(p.backpackManager, module));
    Append(j, "Warehouses", ItemMapToJson(p.Warehouses, module));
    Append(j, "SkillList", SkillMapToJson(p.SkillList));
    Append(j, "UsableSkills", SkillMapToJson(p.UsableSkills));
    Append(j, "playerDetail", PlayerDetailToJson(p.playerDetail));
    Append(j, "playerOtherInfo", PlayerOtherInfoToJson(p.playerOtherInfo));
    Append(j, "RemainingSkillPoints", p.RemainingSkillPoints);
    Append(j, "RemainingAttributePoints", p.RemainingAttributePoints);
    return j;
}

PlayerSaveData::PlayerData SaveRecordFromJson(const Json& json) {
    // Checked by hand because the root has no member name to report. A list at the top gives "the
    // document must be an object, found array".
    if (!json.is_object())
        throw engine::DataError(std::string("the document must be an object, found ") + json.type_name());
    ObjectReader r(json, "");
    // Filled step by step and returned only at the end, so when a member fails and throws, the
    // caller gets no half-read record.
    PlayerSaveData::PlayerData p;
    r.Read("level", p.level);
    r.Read("currentExp", p.currentExp);
    r.Read("requiredExp", p.requiredExp);
    r.Read("force", p.force);
    r.Read("coins", p.coins);
    r.Read("diamonds", p.diamonds);
    r.Read("playerId", p.playerId);
    r.Read("playerName", p.playerName);
    r.Read("currentArea", p.currentArea);
    r.Read("allowArea", p.allowArea);
    r.Read("strength", p.strength);
    r.Read("dexterity", p.dexterity);
    r.Read("vitality", p.vitality);
    r.Read("energy", p.energy);
    r.Read("life", p.life);
    r.Read("mana", p.mana);
    r.Read("characterClass", p.characterClass);
    // A missing or null list leaves the hero without pets; any other value that is not a list is
    // an error.
    if (const Json* pets = r.Find("petDataList"); pets && !pets->is_null()) {
        if (!pets->is_array())
            r.Fail("petDataList", std::string("must be a list of pets, found ") + pets->type_name());
        // The index becomes the last part of the path, counted from 0, so an error in the third
        // pet names a path ending in "petDataList.2".
        for (std::size_t i = 0; i < pets->size(); ++i)
            p.petDataList.push_back(
                PetFromJson((*pets)[i], r.PathOf("petDataList") + "." + std::to_string(i)));
    }
    // The slots are taken in the order read; no entry is changed or added.
    if (const Json* slots = ObjectMember(r, "EquippedItems", "equipment")) {
        for (auto it = slots->begin(); it != slots->end(); ++it) {
            const std::string path = r.PathOf("EquippedItems") + "." + it.key();
            // The cast narrows the pointer ItemFromJson returns. Where that is not an Equipment
            // the cast gives null, and the key is still stored, which EquipmentMapToJson would
            // write back as null.
            p.EquippedItems.Set(
                it.key(), std::dynamic_pointer_cast<Equipment>(ItemFromJson(it.value(), "Equipment", path)));
        }
    }
    // Both maps hold ItemPtr and follow the same rules, so one loop serves them. The pairs hold
    // pointers into p because holding the maps by value would fill copies and leave the record
    // empty.
    for (auto [member, items] :
         {std::pair{"backpackManager", &p.backpackManager}, std::pair{"Warehouses", &p.Warehouses}}) {
        if (const Json* object = ObjectMember(r, member, "items")) {
            for (auto it = object->begin(); it != object->end(); ++it)
                items->Set(it.key(), ItemFromJson(it.value(), "Item", r.PathOf(member) + "." + it.key()));
        }
    }
    // Same scheme for the two skill maps. SkillFromJson gets only the value and its path, as there
    // is no type tag to match.
    for (auto [member, skills] :
         {std::pair{"SkillList", &p.SkillList}, std::pair{"UsableSkills", &p.UsableSkills}}) {
        if (const Json* object = ObjectMember(r, member, "skills")) {
            for (auto it = object->begin(); it != object->end(); ++it)
                skills->Set(it.key(), SkillFromJson(it.value(), r.PathOf(member) + "." + it.key()));
        }
    }
    // Only absence is tested, which leaves the default record in place; a null value is handled
    // inside PlayerDetailFromJson.
    if (const Json* detail = r.Find("playerDetail"))
        p.playerDetail = PlayerDetailFromJson(*detail, r.PathOf("playerDetail"));
    if (const Json* info = r.Find("playerOtherInfo"))
        p.playerOtherInfo = PlayerOtherInfoFromJson(*info, r.PathOf("playerOtherInfo"));
    r.Read("RemainingSkillPoints", p.RemainingSkillPoints);
    r.Read("RemainingAttributePoints", p.RemainingAttributePoints);
    return p;
}

}  // namespace GlobalClass
