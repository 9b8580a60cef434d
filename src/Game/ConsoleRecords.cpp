/*
 * Puts the game logic's records into the debug console through one call. RegisterConsoleRecords
 * runs each record's own RegisterConsole in turn, while SkillManager is registered by a helper
 * here. Its view builds new JSON from the skill map and the icon list whenever it runs, and its
 * one operation passes straight on to SkillManager.
 */
#include "Game/ConsoleRecords.h"

#include "Engine/Records.h"
#include "Platform/Json.h"

#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/ItemShow.h"
#include "Game/MapData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Game/ShopRules.h"
#include "Model/SkillData.h"
#include "Save/DataEncryption.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"

namespace GlobalClass {

namespace {

// The skill catalog sits below the save file's JSON forms, so its view is made here.
void RegisterSkillManager() {
    // The lambda captures nothing and reads SkillManager when it runs, not when it is registered,
    // so the view shows the skills and icons of that moment.
    engine::RecordRegistry::Global()
        .Add("SkillManager")
        .View([] {
            platform::Json icons = platform::Json::object();
            for (const auto& e : SkillManager::SkillIconList()) {
                // An entry whose sprite or texture is absent still gets its object, with SkillIcon
                // null, so the view lists every key of the icon list.
                platform::Json icon = platform::Json::object();
                icon["SkillId"] = e.value.SkillId;
                // A picture has no JSON form; the view names the file it came from.
                icon["SkillIcon"] = e.value.SkillIcon && e.value.SkillIcon->texture
                                        ? platform::Json(e.value.SkillIcon->texture->location)
                                        : platform::Json();
                icons[e.key] = std::move(icon);
            }
            platform::Json j = platform::Json::object();
            j["Skills"] = SkillMapToJson(SkillManager::Skills());
            j["SkillIconList"] = std::move(icons);
            return j;
        })
        .Op("IconLocation", &SkillManager::IconLocation);
}

}  // namespace

void RegisterConsoleRecords() {
    GlobalData::RegisterConsole();
    PlayerData::RegisterConsole();
    PlayerSaveData::RegisterConsole();
    DataEncryption::RegisterConsole();
    RegisterSkillManager();
    MapData::RegisterConsole();
    MonsterData::RegisterConsole();
    FunctionalNpcData::RegisterConsole();
    ItemManager::RegisterConsole();
    ItemShow::RegisterConsole();
    ShopRules::RegisterConsole();
}

}  // namespace GlobalClass
