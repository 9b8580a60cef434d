// The hero record on the debug console: every public operation, and a view of the public state under
// the record's own names with items, skills and the derived attributes in their save-file form.
// Operations that take an item record take it as the item's save-file JSON text.
#include <string>

#include "Engine/Errors.h"
#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Game/ConsoleGlue.h"
#include "Game/PlayerDataState.h"
#include "Platform/Json.h"
#include "Save/ItemJson.h"
#include "Save/PlayerJson.h"

namespace GlobalClass {

namespace {

using platform::Json;

// Turns the console's text into an item record, and never returns null, so the three wrappers
// below can pass the result straight on. Text that is not JSON, and JSON that yields no item, both
// end in a DataError before the hero is touched.
ItemPtr ItemFromConsole(const std::string& text) {
    Json json;
    try {
        // Only the parse sits inside the try, so the "not JSON" message covers syntax alone; an
        // error from ItemFromJson passes through unchanged.
        json = platform::ParseJson(text);
    } catch (const Json::exception& e) {
        throw engine::DataError(std::string("the item argument is not JSON: ") + e.what());
    }
    ItemPtr item = ItemFromJson(json, "Item", "item");
    // AddBackpackManager does not check for null and the warehouse operations ignore it without a
    // word, so a missing item has to be reported here.
    if (!item) throw engine::DataError("the item argument is null");
    return item;
}

// The item goes in under the next dense key, and nothing is saved: a SavePlayerData has to follow
// for the change to reach the slot's file.
void AddBackpackFromConsole(const std::string& item) {
    PlayerData::AddBackpackManager(ItemFromConsole(item));
}
// False means the warehouse is unchanged, either because it already holds 60 entries or because
// the stack would pass its limit. An item whose itemId is already stored only adds its itemNum to
// that entry.
bool AddWarehouseFromConsole(const std::string& item) {
    return PlayerData::AddWarehousesItem(ItemFromConsole(item));
}
// The parsed record serves as a request: only its itemId and itemNum are read. Against a stored
// stack of 5, an itemNum of 2 leaves 3, 5 removes the entry, and 6 changes nothing.
void RemoveWarehouseFromConsole(const std::string& item) {
    PlayerData::RemoveWarehousesItem(ItemFromConsole(item));
}

}  // namespace

void PlayerData::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("PlayerData")
        .View([] {
            // The state is fetched inside the lambda, so each view shows the hero as it is when
            // the view runs, not as it was at registration.
            const State& s = S();
            const std::string module = engine::Settings::Current().TypeModule();
            Json j = Json::object();
            j["SaveIndex"] = s.SaveIndex;
            j["Level"] = s.hero.level;
            j["CurrentExp"] = s.hero.currentExp;
            j["RequiredExp"] = s.hero.requiredExp;
            j["Force"] = s.hero.force;
            j["Coins"] = s.hero.coins;
            j["Diamonds"] = s.hero.diamonds;
            j["PlayerId"] = s.hero.playerId;
            j["PlayerName"] = s.hero.playerName;
            j["CurrentArea"] = s.hero.currentArea;
            j["AllowArea"] = s.hero.allowArea;
            // Starting from an explicit object makes an empty map show as {} and not as null; the
            // pets' array below does the same with [].
            Json slotNames = Json::object();
            for (const auto& [key, name] : s.SlotName)
                slotNames[key] = name;
            j["SlotName"] = std::move(slotNames);
            j["levelUpExpRequirements"] = s.levelUpExpRequirements;
            Json pets = Json::array();
            for (const auto& pet : s.hero.petDataList)
                pets.push_back(PetToJson(pet));
            j["petDataList"] = std::move(pets);
            j["EquippedItems"] = EquipmentMapToJson(s.hero.EquippedItems, module);
            j["BackpackManager"] = ItemMapToJson(s.hero.backpackManager, module);
            j["Warehouses"] = ItemMapToJson(s.hero.Warehouses, module);
            Json slots = Json::object();
            // SoltId and SoltName keep the record's own spelling, so a reader of the view must
            // look them up that way.
            for (const auto& e : s.SlotList)
                slots[e.key] = Json{{"SoltId", e.value.SoltId}, {"SoltName", e.value.SoltName}};
            j["SlotList"] = std::move(slots);
            j["SkillList"] = SkillMapToJson(s.hero.SkillList);
            j["UsableSkills"] = SkillMapToJson(s.hero.UsableSkills);
            j["CharacterClass"] = s.hero.characterClass;
            // These totals are shown as CalculateAdvancedAttributes last left them; the view
            // recalculates nothing. With vitality 30, level 3 and no bonuses, for instance, Life
            // is (30 - 25) * 10 + 55 + 2 * 3 = 111.
            j["Strength"] = s.hero.strength;
            j["Dexterity"] = s.hero.dexterity;
            j["Vitality"] = s.hero.vitality;
            j["Energy"] = s.hero.energy;
            j["Life"] = s.hero.life;
            j["Mana"] = s.hero.mana;
            j["RemainingSkillPoints"] = s.hero.RemainingSkillPoints;
            j["RemainingAttributePoints"] = s.hero.RemainingAttributePoints;
            j["PlayerDetails"] = PlayerDetailToJson(s.hero.playerDetail);
            j["PlayerOtherInfo"] = PlayerOtherInfoToJson(s.hero.playerOtherInfo);
            return j;
        })
        .Op("LoadPlayerData", &PlayerData::LoadPlayerData)
        .Op("SavePlayerData", &PlayerData::SavePlayerData)
        .Op("GetSaveTime", &PlayerData::GetSaveTime)
        .Op("RefreshProperty", &PlayerData::RefreshProperty)
        .Op("GainExperience", &PlayerData::GainExperience)
        .Op("GainCoins", &PlayerData::GainCoins)
        .Op("ChangeArea", &PlayerData::ChangeArea)
        .Op("SetAllowArea", &PlayerData::SetAllowArea)
        .Op("SetStrength", &PlayerData::SetStrength)
        .Op("SetDexterity", &PlayerData::SetDexterity)
        .Op("SetVitality", &PlayerData::SetVitality)
        .Op("SetEnergy", &PlayerData::SetEnergy)
        .Op("RefreshTrialTowerTimes", &PlayerData::RefreshTrialTowerTimes)
        .Op("UsedTrialTowerTimes", &PlayerData::UsedTrialTowerTimes)
        .Op("CalculateAdvancedAttributes", &PlayerData::CalculateAdvancedAttributes)
        .Op("AddBackpackManager", &AddBackpackFromConsole)
        .Op("RemoveBackpackManager", &PlayerData::RemoveBackpackManager)
        .Op("RefreshBackpackManager", &PlayerData::RefreshBackpackManager)
        .Op("AddWarehousesItem", &AddWarehouseFromConsole)
        .Op("RemoveWarehousesItem", &RemoveWarehouseFromConsole)
        .Op("RefreshWarehouses", &PlayerData::RefreshWarehouses)
        .Op("UpdateEquipment", &PlayerData::UpdateEquipment)
        .Op("UpdateUserSkill", &PlayerData::UpdateUserSkill)
        .Op("UpdateUsableSkill", &PlayerData::UpdateUsableSkill);
}

}  // namespace GlobalClass
