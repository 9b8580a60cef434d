/*
 * Keeps each save slot's hero record in an encrypted file of its own. Saving turns the record into
 * text, encrypts it and replaces the file atomically; loading decrypts the file and parses the
 * text. DataEncryption holds the result of its last call, so each caller here fetches that result
 * straight after the call that produced it. The console operations use the same load and save
 * functions, with JSON trees and text at the outer edge.
 */
#include "Scripts/GlobalClass/PlayerSaveData.h"

#include <algorithm>
#include <utility>

#include "Engine/Errors.h"
#include "Engine/Folders.h"
#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Engine/Text.h"
#include "Platform/Files.h"
#include "Platform/Json.h"
#include "Scripts/GlobalClass/DataEncryption.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/PlayerJson.h"
#include "Scripts/GlobalClass/SaveText.h"

namespace GlobalClass {

// ---- records -------------------------------------------------------------------------------

PlayerSaveData::PetData::PetData(int id, std::optional<std::string> name, std::optional<std::string> type,
                                 int level)
    : id(id), name(std::move(name)), type(std::move(type)), level(level) {}

// A new slot gets only its id and name; items come in later through AddItem.
PlayerSaveData::EquipmentSlot::EquipmentSlot(std::string soltId, std::string soltName)
    : SoltId(std::move(soltId)), SoltName(std::move(soltName)) {}

// Adds without any check, so a null pointer or an item already in the slot is stored as well.
void PlayerSaveData::EquipmentSlot::AddItem(std::shared_ptr<Equipment> item) {
    items_.push_back(std::move(item));
}

// Compares pointers, not contents, so an equal but separate item does not match. Only the first
// match goes: an item added twice stays once. An unknown item changes nothing.
void PlayerSaveData::EquipmentSlot::RemoveItem(const std::shared_ptr<Equipment>& item) {
    if (auto it = std::find(items_.begin(), items_.end(), item); it != items_.end()) items_.erase(it);
}

// Arguments are matched by position, and long runs share one type, so the compiler cannot notice
// two swapped ints or floats. Strings, lists and maps are taken by value and moved in, which
// spares a second copy.
PlayerSaveData::PlayerData::PlayerData(
    int level, int currentExp, int requiredExp, int force, int coins, int diamonds, int playerId,
    std::string playerName, int currentArea, int allowArea, float strength, float dexterity, float vitality,
    float energy, float life, float mana, std::string characterClass, std::vector<PetData> petDataList,
    engine::OrderedMap<std::shared_ptr<Equipment>> EquippedItems, engine::OrderedMap<ItemPtr> backpackManager,
    engine::OrderedMap<ItemPtr> Warehouses, engine::OrderedMap<SkillPtr> SkillList,
    engine::OrderedMap<SkillPtr> UsableSkills, PlayerDetail playerDetail, PlayerOtherInfo playerOtherInfo,
    int RemainingSkillPoints, int RemainingAttributePoints)
    : level(level),
      currentExp(currentExp),
      requiredExp(requiredExp),
      force(force),
      coins(coins),
      diamonds(diamonds),
      playerId(playerId),
      playerName(std::move(playerName)),
      currentArea(currentArea),
      allowArea(allowArea),
      strength(strength),
      dexterity(dexterity),
      vitality(vitality),
      energy(energy),
      life(life),
      mana(mana),
      characterClass(std::move(characterClass)),
      petDataList(std::move(petDataList)),
      EquippedItems(std::move(EquippedItems)),
      backpackManager(std::move(backpackManager)),
      Warehouses(std::move(Warehouses)),
      SkillList(std::move(SkillList)),
      UsableSkills(std::move(UsableSkills)),
      playerDetail(playerDetail),
      playerOtherInfo(std::move(playerOtherInfo)),
      RemainingSkillPoints(RemainingSkillPoints),
      RemainingAttributePoints(RemainingAttributePoints) {}

// ---- storage -------------------------------------------------------------------------------

std::string PlayerSaveData::GetSavePath(int saveIndex) {
    // Slot 2 gives "/playerdata_2.sav" under the data folder. The index is not checked here.
    return engine::Folders::Data() + engine::Format("/playerdata_{0}.sav", saveIndex);
}

// Saves to the slot GlobalData currently names, so that index must be set first. The whole text is
// built before the file is touched, so a record that cannot be written out leaves the existing
// save as it was.
void PlayerSaveData::SaveDataToStorage(const PlayerData& playerData) {
    const std::string path = GetSavePath(GlobalData::SaveIndex());
    std::string text;
    try {
        text = WriteSaveText(playerData, engine::Settings::Current().TypeModule());
    } catch (const engine::DataError& e) {
        // Adds the path, since the writer of the text does not receive it.
        throw engine::DataError(path + ": cannot write the save document: " + e.what());
    }
    WriteEncrypted(path, text);
}

std::optional<PlayerSaveData::PlayerData> PlayerSaveData::LoadDataFromStorage() {
    const std::string path = GetSavePath(GlobalData::SaveIndex());
    // No file means an unused slot and gives an empty result, whereas a file that cannot be parsed
    // throws. Callers can so tell a new slot from a damaged one.
    if (!platform::FileExists(path)) return std::nullopt;
    return ReadSaveFile(path);
}

std::string PlayerSaveData::GetSaveTime(int saveIndex) {
    const std::string path = GetSavePath(saveIndex);
    // An unused slot gets this fixed text in place of a time, so a caller need not check for the
    // file first.
    if (!platform::FileExists(path)) return "1900-01-01 00:00:00";
    return platform::LastWriteTime(path).ToDisplayText();
}

// ---- save tools ----------------------------------------------------------------------------

std::string PlayerSaveData::DecryptSaveFile(const std::string& path) {
    // Leaves the text inside DataEncryption, where the next line picks it up; the order of the two
    // matters. Returning a string by value gives the caller a text of its own.
    DataEncryption::GetDecryptedJson(path);
    return DataEncryption::decryptedJson();
}

// The source is used only to start the error message, as a file path or a phrase such as "the
// argument".
PlayerSaveData::PlayerData PlayerSaveData::ParseSaveDocument(std::string_view text,
                                                             const std::string& source) {
    try {
        return ReadSaveText(text);
    } catch (const engine::DataError& e) {
        throw engine::DataError(source + ": " + e.what());
    }
}

PlayerSaveData::PlayerData PlayerSaveData::ReadSaveFile(const std::string& path) {
    // Read in place: the text is as large as the file, and a copy of it costs a good part of a parse.
    DataEncryption::GetDecryptedJson(path);
    return ParseSaveDocument(DataEncryption::decryptedJson(), path);
}

// Encrypts the given text as it stands, without parsing it first, so checking its form is up to
// the caller.
void PlayerSaveData::WriteSaveFile(const std::string& path, std::string_view json) {
    WriteEncrypted(path, std::string(json));
}

void PlayerSaveData::WriteEncrypted(const std::string& path, const std::string& json) {
    // Must come before the write below, which reads the bytes this call leaves in DataEncryption.
    DataEncryption::GetencryptedBytes(json);
    platform::WriteOptions options;
    options.backupPath = path + ".bak";
    // Octal: read and write for the file's owner, nothing for group or others.
    options.mode = 0600;
    // One game process writes a data folder (the folder lock), so a temp file of this slot is a
    // crash's leftover.
    options.removeLeftTemps = true;
    try {
        platform::WriteFileAtomically(path, std::span<const std::uint8_t>(DataEncryption::encryptedBytes()),
                                      options);
    } catch (const platform::FileError& e) {
        // Turned into a DataError so that callers have one error type to catch for both text and
        // file failures.
        throw engine::DataError(e.what());
    }
}

// ---- console -------------------------------------------------------------------------------

namespace {

// An unused slot shows as null in the console, not as an error.
platform::Json LoadForConsole() {
    const auto record = PlayerSaveData::LoadDataFromStorage();
    return record ? SaveRecordToJson(*record, engine::Settings::Current().TypeModule()) : platform::Json();
}

// The argument is parsed before anything is written, so malformed text throws and leaves the save
// alone. What reaches the file is the record written out again, not the typed text.
void SaveFromConsole(const std::string& json) {
    PlayerSaveData::SaveDataToStorage(PlayerSaveData::ParseSaveDocument(json, "the argument"));
}

}  // namespace

// GetSaveTime takes a slot number, while the load and save operations work on the current slot.
void PlayerSaveData::RegisterConsole() {
    // The record keeps no state of its own: everything it reads or writes is a file.
    engine::RecordRegistry::Global()
        .Add("PlayerSaveData")
        .View([] { return platform::Json::object(); })
        .Op("GetSaveTime", &PlayerSaveData::GetSaveTime)
        .Op("LoadDataFromStorage", &LoadForConsole)
        .Op("SaveDataToStorage", &SaveFromConsole);
}

}  // namespace GlobalClass
