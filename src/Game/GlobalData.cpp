/*
 * Holds the run-wide values that screens pass to one another in a single State per world, reached
 * through S(). A run adds experience, coins and loot here; GetTotalItemList turns the loot into
 * display text, and RefreshItem and RefreshTotalExperience clear the totals again. The item and
 * affix catalogs are filled once during set-up and handed out read-only. RegisterConsole exposes
 * the same state as a JSON view, writable fields and named operations.
 */
#include "Game/GlobalData.h"

#include <algorithm>

#include "Engine/Folders.h"
#include "Engine/Log.h"
#include "Engine/Numbers.h"
#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Game/GlobalDataState.h"
#include "Save/ItemJson.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"
#include "Save/SlotStore.h"

// The accessors below go through here, except SaveIndex, so the first of them to be used in a
// world builds the record by way of Setup. The references they return point into that world's
// State.
GlobalData::State& GlobalData::S() {
    return engine::WorldState<State>(&GlobalData::Setup);
}

// The selections start at -1, which lies before the first position of a list, so an untouched
// selection cannot pass for entry 0. Boss progress starts at 0 and the tower at level 1.
void GlobalData::Setup(State& s) {
    s.NpcIndex = -1;
    s.currentArea = -1;
    s.MapIndex = -1;
    s.MonsterIndex = -1;
    s.readinessIndex = 0;
    s.FightType = "1";
    s.TowerLevel = 1;
    s.RedColor = {1, 0, 0, 1};
    s.GreenColor = {0, 1, 0, 1};
    // Channels run from 0 to 1. The f suffix matters: 166 / 255.f gives about 0.65, while 166 /
    // 255 in whole numbers would give 0.
    s.GrayColor = {166 / 255.f, 166 / 255.f, 166 / 255.f, 1};
    s.GrayColor2 = {161 / 255.f, 160 / 255.f, 160 / 255.f, 1};
    s.BlueColor = {0, 72 / 255.f, 1, 1};
    s.OrangeColor = {242 / 255.f, 155 / 255.f, 0, 1};
    s.Current.clear();
    s.PotionDictionary.Clear();
    s.EquipmentDictionary.Clear();
    s.EquipmentAffixInfo.Clear();
    s.CurrentItem.Clear();
    CreatePotionDictionary(s.PotionDictionary);
    CreateEquipmentDictionary(s.EquipmentDictionary);
    CreateAffixInfo(s.EquipmentAffixInfo);
}

void GlobalData::CreateEquipmentDictionary(engine::OrderedMap<ItemPtr>& equipment) {
    // Each block numbers its rows on from the rows already there, so weapons must come first.
    CreateWeaponDictionary(equipment);
    CreateArmorDictionary(equipment);
}

// Not part of State: the reference leads to SlotStore's own slot number, so writing through it,
// from the console too, changes the slot in play.
int& GlobalData::SaveIndex() {
    return GlobalClass::SlotStore::SlotInPlay();
}
int& GlobalData::currentArea() {
    return S().currentArea;
}
int& GlobalData::readinessIndex() {
    return S().readinessIndex;
}
int& GlobalData::MapIndex() {
    return S().MapIndex;
}
int& GlobalData::MonsterIndex() {
    return S().MonsterIndex;
}
int& GlobalData::NpcIndex() {
    return S().NpcIndex;
}
// Callers must expect null here: the picture arrives only once ShowUnUsableSkillIcon has finished
// loading it, and a failed load leaves the pointer as it was.
std::shared_ptr<const engine::Sprite>& GlobalData::UnUsableSkillIcon() {
    return S().UnUsableSkillIcon;
}

const engine::Color& GlobalData::RedColor() {
    return S().RedColor;
}
const engine::Color& GlobalData::GreenColor() {
    return S().GreenColor;
}
const engine::Color& GlobalData::GrayColor() {
    return S().GrayColor;
}
const engine::Color& GlobalData::GrayColor2() {
    return S().GrayColor2;
}
const engine::Color& GlobalData::BlueColor() {
    return S().BlueColor;
}
const engine::Color& GlobalData::OrangeColor() {
    return S().OrangeColor;
}
int GlobalData::TotalExperience() {
    return S().TotalExperience;
}
// The text as GetTotalItemList last built it; loot added to Current afterwards shows only after
// the next call.
const std::optional<std::string>& GlobalData::TotalItemList() {
    return S().TotalItemList;
}
std::vector<ItemPtr>& GlobalData::Current() {
    return S().Current;
}
int GlobalData::CurrentCoins() {
    return S().CurrentCoins;
}
const std::optional<std::string>& GlobalData::Fightresult() {
    return S().Fightresult;
}
const engine::OrderedMap<EquipmentAffix>& GlobalData::EquipmentAffixInfo() {
    return S().EquipmentAffixInfo;
}
const engine::OrderedMap<ItemPtr>& GlobalData::PotionDictionary() {
    return S().PotionDictionary;
}
const engine::OrderedMap<ItemPtr>& GlobalData::EquipmentDictionary() {
    return S().EquipmentDictionary;
}
bool GlobalData::GlobalAutoSwitch() {
    return S().GlobalAutoSwitch;
}
bool GlobalData::CurrentAutoSwitch() {
    return S().CurrentAutoSwitch;
}
engine::OrderedMap<ItemPtr>& GlobalData::CurrentItem() {
    return S().CurrentItem;
}
const std::optional<std::string>& GlobalData::PanelType() {
    return S().PanelType;
}
const std::optional<std::string>& GlobalData::warehouseDirection() {
    return S().warehouseDirection;
}
float GlobalData::KillCountSlider() {
    return S().KillCountSlider;
}
const std::string& GlobalData::FightType() {
    return S().FightType;
}
int GlobalData::TowerLevel() {
    return S().TowerLevel;
}
GlobalData::Counters GlobalData::RunCounters() {
    const State& s = S();
    // Filled by position, so this order must match the declaration of Counters. Two of the int
    // members swapped would still compile.
    return Counters{s.TotalExperience, s.CurrentCoins, s.readinessIndex, s.KillCountSlider};
}

// Adds to the run's total and returns nothing, despite its name. The saturating sum keeps a very
// long run from overflowing int.
void GlobalData::GetTotalExperience(int experience) {
    S().TotalExperience = engine::SaturatingAdd(S().TotalExperience, experience);
}

// RefreshItem leaves the experience alone, so clearing everything a run gathered takes both calls.
void GlobalData::RefreshTotalExperience() {
    S().TotalExperience = 0;
}

// Rebuilds the loot text from Current. With no loot the text is unset rather than empty, which the
// console view shows as null. Two items named A give "A * 1" on two lines, each ended by a line
// break.
void GlobalData::GetTotalItemList() {
    State& s = S();
    if (s.Current.empty()) {
        s.TotalItemList.reset();
        return;
    }
    // The between-fights screen rebuilds the list on every fixed step, so the text keeps its buffer
    // from one call to the next rather than being made anew.
    if (s.TotalItemList) {
        s.TotalItemList->clear();
    } else {
        s.TotalItemList.emplace();
    }
    // Every item is its own line, even when two share a name.
    for (const ItemPtr& item : s.Current) {
        // An item without a name still gets its " * 1" line. The pointer itself is used unchecked,
        // so Current must hold no null items.
        if (item->itemName) s.TotalItemList->append(*item->itemName);
        s.TotalItemList->append(" * 1\n");
    }
}

// The result stays until the next call here; clearing the run's loot, coins or experience does not
// reset it.
void GlobalData::FightStatusChange(const std::string& status) {
    S().Fightresult = status;
}

void GlobalData::ChangeWarehouseDirection(const std::string& Direction) {
    S().warehouseDirection = Direction;
}

void GlobalData::SetGlobalAutoSwitch(bool status) {
    S().GlobalAutoSwitch = status;
}

void GlobalData::SetCurrentAutoSwitch(bool status) {
    S().CurrentAutoSwitch = status;
}

// A coroutine: it starts the texture request, waits until that is done and then stores the sprite.
// On failure it logs the error and ends without touching the stored icon.
engine::Routine GlobalData::ShowUnUsableSkillIcon() {
    std::string location = engine::Folders::Assets() + "/image/skill0.png";
    // Gives the request one form of path, with forward slashes, even when the assets folder is
    // spelled with backslashes.
    std::replace(location.begin(), location.end(), '\\', '/');
    auto request = engine::TextureRequest::Get(location);
    co_await engine::Until(*request);
    if (!request->Succeeded()) {
        engine::Log::Error(std::string("Failed to load texture: ").append(request->Error()));
        co_return;
    }
    // The rectangle starts at 0, 0 and takes the texture's full width and height, so the sprite
    // shows the whole picture. S() is called only now, so no reference to the state is held across
    // the wait.
    const auto& texture = request->Result();
    S().UnUsableSkillIcon = engine::MakeSprite(
        texture, {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)}, 0.5f, 0.5f);
}

// The text is dropped together with the loot it was built from; otherwise it would go on listing
// items that are gone until the next GetTotalItemList.
void GlobalData::RefreshItem() {
    State& s = S();
    s.CurrentCoins = 0;
    s.Current.clear();
    s.TotalItemList.reset();
}

void GlobalData::GetCurrentCoins(int coins) {
    S().CurrentCoins = engine::SaturatingAdd(S().CurrentCoins, coins);
}

void GlobalData::RefreshKillCount() {
    S().KillCountSlider = 0;
}

// Adds `count` to the progress rather than replacing it, and caps the sum at 100: from 95, a count
// of 10 gives 100, not 105. Only RefreshKillCount brings it back to 0.
void GlobalData::setKillCount(float count) {
    State& s = S();
    s.KillCountSlider = std::min(s.KillCountSlider + count, 100.f);
}

void GlobalData::SetFightType(const std::string& fightType) {
    S().FightType = fightType;
}

// "0" climbs one level and any other text returns to level 1: from level 4, "0" gives 5 and "1"
// gives 1.
void GlobalData::SetTowerLevel(const std::string& type) {
    State& s = S();
    s.TowerLevel = type == "0" ? engine::SaturatingAdd(s.TowerLevel, 1) : 1;
}

namespace {

platform::Json ColorJson(const engine::Color& c) {
    return platform::Json::array({c.r, c.g, c.b, c.a});
}

// Keeps unset text apart from empty text: the first becomes null, the second "".
platform::Json TextJson(const std::optional<std::string>& text) {
    return text ? platform::Json(*text) : platform::Json();
}

}  // namespace

// The six fields are registered by accessors that return int references, which lets the console
// write them directly. The remaining values appear in the view and are changed through the
// operations, so their rules, such as the cap in setKillCount, still hold.
void GlobalData::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("GlobalData")
        .View([] {
            State& s = S();
            const std::string module = engine::Settings::Current().TypeModule();
            platform::Json j = platform::Json::object();
            j["SaveIndex"] = GlobalClass::SlotStore::SlotInPlay();
            j["currentArea"] = s.currentArea;
            j["readinessIndex"] = s.readinessIndex;
            j["MapIndex"] = s.MapIndex;
            j["MonsterIndex"] = s.MonsterIndex;
            j["NpcIndex"] = s.NpcIndex;
            // Null until a sprite with a texture is stored; after that, the location the texture
            // was loaded from.
            j["UnUsableSkillIcon"] = s.UnUsableSkillIcon && s.UnUsableSkillIcon->texture
                                         ? platform::Json(s.UnUsableSkillIcon->texture->location)
                                         : platform::Json();
            j["RedColor"] = ColorJson(s.RedColor);
            j["GreenColor"] = ColorJson(s.GreenColor);
            j["GrayColor"] = ColorJson(s.GrayColor);
            j["GrayColor2"] = ColorJson(s.GrayColor2);
            j["BlueColor"] = ColorJson(s.BlueColor);
            j["OrangeColor"] = ColorJson(s.OrangeColor);
            j["TotalExperience"] = s.TotalExperience;
            j["TotalItemList"] = TextJson(s.TotalItemList);
            // An array, because loot has no keys and its order is that of gathering; the catalogs
            // and the panel's list are written as keyed maps.
            platform::Json current = platform::Json::array();
            for (const ItemPtr& item : s.Current)
                current.push_back(GlobalClass::ItemToJson(*item, "Item", module));
            j["Current"] = std::move(current);
            j["CurrentCoins"] = s.CurrentCoins;
            j["Fightresult"] = TextJson(s.Fightresult);
            platform::Json affixes = platform::Json::object();
            for (const auto& e : s.EquipmentAffixInfo)
                affixes[e.key] = GlobalClass::AffixToJson(e.value);
            j["EquipmentAffixInfo"] = std::move(affixes);
            j["PotionDictionary"] = GlobalClass::ItemMapToJson(s.PotionDictionary, module);
            j["EquipmentDictionary"] = GlobalClass::ItemMapToJson(s.EquipmentDictionary, module);
            j["GlobalAutoSwitch"] = s.GlobalAutoSwitch;
            j["CurrentAutoSwitch"] = s.CurrentAutoSwitch;
            j["CurrentItem"] = GlobalClass::ItemMapToJson(s.CurrentItem, module);
            j["PanelType"] = TextJson(s.PanelType);
            j["warehouseDirection"] = TextJson(s.warehouseDirection);
            j["KillCountSlider"] = s.KillCountSlider;
            j["FightType"] = s.FightType;
            j["TowerLevel"] = s.TowerLevel;
            return j;
        })
        .Field("SaveIndex", &GlobalData::SaveIndex)
        .Field("currentArea", &GlobalData::currentArea)
        .Field("readinessIndex", &GlobalData::readinessIndex)
        .Field("MapIndex", &GlobalData::MapIndex)
        .Field("MonsterIndex", &GlobalData::MonsterIndex)
        .Field("NpcIndex", &GlobalData::NpcIndex)
        .Op("GetTotalExperience", &GlobalData::GetTotalExperience)
        .Op("RefreshTotalExperience", &GlobalData::RefreshTotalExperience)
        .Op("GetTotalItemList", &GlobalData::GetTotalItemList)
        .Op("FightStatusChange", &GlobalData::FightStatusChange)
        .Op("SetCurrentItem", &GlobalData::SetCurrentItem)
        .Op("ChangeWarehouseDirection", &GlobalData::ChangeWarehouseDirection)
        .Op("SetGlobalAutoSwitch", &GlobalData::SetGlobalAutoSwitch)
        .Op("SetCurrentAutoSwitch", &GlobalData::SetCurrentAutoSwitch)
        .Op("RefreshItem", &GlobalData::RefreshItem)
        .Op("GetCurrentCoins", &GlobalData::GetCurrentCoins)
        .Op("RefreshKillCount", &GlobalData::RefreshKillCount)
        .Op("setKillCount", &GlobalData::setKillCount)
        .Op("SetFightType", &GlobalData::SetFightType)
        .Op("SetTowerLevel", &GlobalData::SetTowerLevel);
}
