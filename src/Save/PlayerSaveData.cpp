#include "Save/PlayerSaveData.h"

#include <algorithm>
#include <utility>

#include "Engine/Errors.h"
#include "Engine/Folders.h"
#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Engine/Text.h"
#include "Engine/World.h"
#include "Platform/Files.h"
#include "Platform/Json.h"
#include "Save/DataEncryption.h"
#include "Save/PlayerJson.h"
#include "Save/SaveText.h"

namespace GlobalClass {

// ---- records -------------------------------------------------------------------------------

PlayerSaveData::PetData::PetData(int id, std::optional<std::string> name, std::optional<std::string> type,
                                 int level)
    : id(id), name(std::move(name)), type(std::move(type)), level(level) {}

PlayerSaveData::EquipmentSlot::EquipmentSlot(std::string soltId, std::string soltName)
    : SoltId(std::move(soltId)), SoltName(std::move(soltName)) {}

void PlayerSaveData::EquipmentSlot::AddItem(std::shared_ptr<Equipment> item) {
    items_.push_back(std::move(item));
}

void PlayerSaveData::EquipmentSlot::RemoveItem(const std::shared_ptr<Equipment>& item) {
    if (auto it = std::find(items_.begin(), items_.end(), item); it != items_.end()) items_.erase(it);
}

// ---- storage -------------------------------------------------------------------------------

struct PlayerSaveData::State {
    int SlotInPlay = 0;
};

PlayerSaveData::State& PlayerSaveData::S() {
    return engine::WorldState<State>(+[](State&) {});
}

int& PlayerSaveData::SlotInPlay() {
    return S().SlotInPlay;
}

void PlayerSaveData::CheckSlot(int saveIndex) {
    if (saveIndex < 1)
        throw engine::DataError(engine::Format("slot {0}: save slots are numbered from 1", saveIndex));
}

std::string PlayerSaveData::GetSavePath(int saveIndex) {
    // Every save operation comes through here, so no other number can name a file
    // ("playerdata_-1.sav").
    CheckSlot(saveIndex);
    return engine::Folders::Data() + engine::Format("/playerdata_{0}.sav", saveIndex);
}

void PlayerSaveData::SaveDataToStorage(const PlayerData& playerData) {
    const std::string path = GetSavePath(SlotInPlay());
    std::string text;
    try {
        // A file the game would refuse to load must not replace one it loads.
        CheckSaveRecord(playerData);
        text = WriteSaveText(playerData, engine::Settings::Current().TypeModule());
    } catch (const engine::DataError& e) {
        throw engine::DataError(path + ": cannot write the save document: " + e.what());
    }
    WriteEncrypted(path, std::move(text));
}

std::optional<PlayerSaveData::PlayerData> PlayerSaveData::LoadDataFromStorage() {
    const std::string path = GetSavePath(SlotInPlay());
    if (!platform::FileExists(path)) return std::nullopt;
    return ReadSaveFile(path);
}

std::string PlayerSaveData::GetSaveTime(int saveIndex) {
    const std::string path = GetSavePath(saveIndex);
    if (!platform::FileExists(path)) return "1900-01-01 00:00:00";
    return platform::LastWriteTime(path).ToDisplayText();
}

// ---- save tools ----------------------------------------------------------------------------

std::string PlayerSaveData::DecryptSaveFile(const std::string& path) {
    DataEncryption::GetDecryptedJson(path);
    return DataEncryption::decryptedJson();
}

PlayerSaveData::PlayerData PlayerSaveData::ParseSaveDocument(std::string_view text, const std::string& source,
                                                             std::size_t readableAfter) {
    try {
        return ReadSaveText(text, readableAfter);
    } catch (const NotASaveDocument& e) {
        throw NotASaveDocument(source + ": " + e.what());
    } catch (const engine::DataError& e) {
        throw engine::DataError(source + ": " + e.what());
    }
}

PlayerSaveData::PlayerData PlayerSaveData::ReadSaveFile(const std::string& path) {
    // Read in place: the text is as large as the file, and a copy of it costs a good part of a parse.
    DataEncryption::GetDecryptedJson(path);
    return ParseDecrypted(path);
}

PlayerSaveData::PlayerData PlayerSaveData::ReadSaveBytes(std::span<const std::uint8_t> bytes,
                                                         const std::string& source) {
    DataEncryption::DecryptBytes(bytes, source);
    return ParseDecrypted(source);
}

PlayerSaveData::PlayerData PlayerSaveData::ParseDecrypted(const std::string& source) {
    try {
        // The decryption leaves room behind the text, which the parser may read as its padding.
        const std::string& text = DataEncryption::decryptedJson();
        return ParseSaveDocument(text, source, text.capacity() - text.size());
    } catch (const NotASaveDocument& e) {
        // The padding came out right, but the text is no document: one key in a few hundred does
        // that, and so does a damaged block.
        throw engine::DataError(std::string(e.what()) + " (wrong key or damaged file)");
    }
}

void PlayerSaveData::WriteSaveFile(const std::string& path, std::string_view json) {
    WriteEncrypted(path, std::string(json));
}

void PlayerSaveData::WriteEncrypted(const std::string& path, std::string&& json) {
    // A file the reader would refuse must not take the place of one it reads.
    if (json.size() + 16 > kMaxFileBytes)
        throw engine::DataError(engine::Format(
            "{0}: the save document is {1} bytes, more than a save file may hold ({2}); nothing was written",
            path, json.size(), kMaxFileBytes));
    platform::DeferredBytesPtr bytes = DataEncryption::Sealed(std::move(json));
    platform::WriteOptions options;
    options.backupPath = path + ".bak";
    options.mode = 0600;
    // One game process writes a data folder (the folder lock), so a temp file of this slot is a
    // crash's leftover.
    options.removeLeftTemps = true;
    try {
        platform::WriteFileAtomically(path, std::move(bytes), options);
    } catch (const platform::FileError& e) {
        throw engine::DataError(e.what());
    }
}

// ---- saves and keys ------------------------------------------------------------------------

namespace {

// "playerdata_<digits>.sav", with ".bak" when `backup`.
bool IsSaveFileName(std::string_view name) {
    constexpr std::string_view kHead = "playerdata_";
    if (!name.starts_with(kHead)) return false;
    name.remove_prefix(kHead.size());
    if (name.ends_with(".bak")) name.remove_suffix(4);
    if (!name.ends_with(".sav")) return false;
    name.remove_suffix(4);
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> PlayerSaveData::SaveFilesInDataFolder() {
    std::vector<std::string> names = platform::FileNamesIn(engine::Folders::Data());
    std::erase_if(names, [](const std::string& name) { return !IsSaveFileName(name); });
    return names;
}

std::vector<std::pair<std::string, std::string>> PlayerSaveData::PutSavesAsideForANewKey() {
    const engine::Settings& settings = engine::Settings::Current();
    if (settings.SaveKeyHex() && settings.SaveIvHex()) {
        throw engine::DataError(
            (settings.Path().empty() ? std::string("the settings in use") : settings.Path()) +
            " still holds a save key and vector; new-key only replaces a lost one, and nothing was moved");
    }
    const std::string folder = engine::Folders::Data();
    std::vector<std::pair<std::string, std::string>> moved;
    for (const std::string& name : SaveFilesInDataFolder()) {
        const std::string from = folder + "/" + name;
        for (int n = 1;; ++n) {
            const std::string aside = name + ".lost-key" + (n == 1 ? std::string() : "-" + std::to_string(n));
            const std::string to = folder + "/" + aside;
            // Never over a file: a second lost key must not bury the first one's saves.
            bool taken = true;
            try {
                taken = !platform::MoveUnlessTaken(from, to);
            } catch (const platform::FileError& e) {
                throw engine::DataError(e.what());
            }
            if (!taken) {
                moved.emplace_back(name, aside);
                break;
            }
        }
    }
    DataEncryption::MakeMissingKeys();
    return moved;
}

// ---- console -------------------------------------------------------------------------------

namespace {

platform::Json LoadForConsole() {
    const auto record = PlayerSaveData::LoadDataFromStorage();
    return record ? SaveRecordToJson(*record, engine::Settings::Current().TypeModule()) : platform::Json();
}

void SaveFromConsole(const std::string& json) {
    PlayerSaveData::SaveDataToStorage(PlayerSaveData::ParseSaveDocument(json, "the argument"));
}

}  // namespace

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
