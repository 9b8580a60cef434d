/*
 * Carries the hero's root record to a slot's file and back. A save checks the record, turns it
 * into text and hands that to the slot store; a load takes the decrypted text from the store and
 * parses it. The slot screen and ReadSlot go through TakeFile, which turns a file's DataError into
 * an UnreadableSave so that the backup can be tried before anything is thrown. The class holds no
 * state between calls: the slot in play comes from the store.
 */
#include "Save/PlayerSaveData.h"

#include <algorithm>
#include <utility>

#include "Engine/Errors.h"
#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Platform/Files.h"
#include "Platform/Json.h"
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
    // Compares pointers, not contents, so an equal but separate record stays. An item that is not
    // in the list changes nothing.
    if (auto it = std::find(items_.begin(), items_.end(), item); it != items_.end()) items_.erase(it);
}

// ---- storage -------------------------------------------------------------------------------

void PlayerSaveData::SaveDataToStorage(const PlayerData& playerData, SlotStore::WriteWhen when) {
    const std::string path = GetSavePath(SlotStore::SlotInPlay());
    std::string text;
    // Checking and serialising both finish before the store is called, so a hero that fails either
    // leaves the slot's file as it was.
    try {
        // A file the game would refuse to load must not replace one it loads.
        CheckSaveRecord(playerData);
        text = WriteSaveText(playerData, engine::Settings::Current().TypeModule());
    } catch (const engine::DataError& e) {
        throw engine::DataError(path + ": cannot write the save document: " + e.what());
    }
    // Outside the try: the store's own errors pass through without the "cannot write the save
    // document" prefix.
    SlotStore::Write(path, std::move(text), when);
}

std::optional<PlayerSaveData::PlayerData> PlayerSaveData::LoadDataFromStorage() {
    const std::string path = GetSavePath(SlotStore::SlotInPlay());
    const std::shared_ptr<const PaddedText> text = SlotStore::ReadIfThere(path);
    // A null pointer means the slot has no file, which is no error here. Unlike ReadSlot, this
    // load does not turn to the backup.
    if (!text) return std::nullopt;
    return ReadDecrypted(*text, path);
}

std::string PlayerSaveData::GetSaveTime(int saveIndex) {
    return LookAtSlot(saveIndex).saveTime;
}

namespace {

// The reader's range faults say "<value> is not <what the member takes> (<bounds>)": a number just
// before " is not". Other faults that say "is not" name no number there ("…: not a save document").
bool NamesAValueOutOfRange(std::string_view message) {
    constexpr std::string_view kIsNot = " is not ";
    for (std::size_t at = message.find(kIsNot); at != std::string_view::npos;
         at = message.find(kIsNot, at + 1)) {
        // "level: 60 is not ..." has the digit 0 before " is not " and counts; "x: this is not
        // ..." has an "s" there, so the search goes on to the next match. The test of `at` keeps a
        // match at the very start from reading before the text.
        if (at > 0 && message[at - 1] >= '0' && message[at - 1] <= '9') return true;
    }
    return false;
}

// The first match wins: the exception's type, then two looks at its wording, and damage for
// whatever is left. The wording is thus part of the contract: rephrasing a range message or "not a
// regular file" where it is thrown changes the cause given here.
UnreadableSave::Cause CauseOf(const engine::DataError& e) {
    using Cause = UnreadableSave::Cause;
    if (dynamic_cast<const SaveKeyMissing*>(&e)) return Cause::KeyMissing;
    const std::string_view message = e.what();
    if (message.find("not a regular file") != std::string_view::npos) return Cause::NotAFile;
    if (NamesAValueOutOfRange(message)) return Cause::ValueOutOfRange;
    return Cause::DamagedOrAnotherKey;
}

}  // namespace

// Has three outcomes, which ReadSlot tells apart: a record; nothing with `problem` empty, when the
// file is missing; nothing with `problem` set, when it is there but cannot be taken.
std::optional<PlayerSaveData::PlayerData> PlayerSaveData::TakeFile(const std::string& path,
                                                                   std::optional<UnreadableSave>& problem) {
    if (SlotStore::HasOtherThanAFile(path)) {
        // Said as the platform's reader says it, so the log reads the same whichever refused first.
        std::string what = platform::DescribeNonRegular(path);
        // Keeps the message whole when the platform has no description to give.
        if (what.empty()) what = "is something else";
        problem.emplace(
            path + ": " + what + ", not a regular file; nothing is read from it or written over it", path,
            UnreadableSave::Cause::NotAFile);
        return std::nullopt;
    }
    try {
        const std::shared_ptr<const PaddedText> text = SlotStore::ReadIfThere(path);
        if (!text) return std::nullopt;
        return ReadDecrypted(*text, path);
    } catch (const engine::DataError& e) {
        // The message is kept as it came, and the path is stored beside it so that File() can give
        // it without parsing the text.
        problem.emplace(e.what(), path, CauseOf(e));
        return std::nullopt;
    }
}

// Tries the slot's file, then its backup, and throws only after both have failed. With a damaged
// file and a good backup the result has fromBackup true and mainProblem holding the file's
// message; with the file missing, mainProblem is empty.
PlayerSaveData::SlotRead PlayerSaveData::ReadSlot(int saveIndex) {
    const std::string file = GetSavePath(saveIndex);
    std::optional<UnreadableSave> fileProblem;
    if (std::optional<PlayerData> record = TakeFile(file, fileProblem))
        return SlotRead{std::move(record), file, false, {}};
    const std::string backup = file + ".bak";
    std::optional<UnreadableSave> backupProblem;
    if (std::optional<PlayerData> record = TakeFile(backup, backupProblem))
        return SlotRead{std::move(record), backup, true, fileProblem ? fileProblem->what() : std::string()};
    // The slot's own file is the one the player knows of; its backup is only told of alone.
    if (fileProblem) throw *fileProblem;
    // Reached with the slot's own file missing, so the backup's fault is the only one to tell.
    if (backupProblem) throw *backupProblem;
    return SlotRead{};
}

// Goes through a full ReadSlot, parsing included, so that the time shown belongs to the very file
// a load would play. An unreadable save is caught here, and the slot still gets a time.
PlayerSaveData::SlotLook PlayerSaveData::LookAtSlot(int saveIndex) {
    SlotLook look;
    std::string shown;
    try {
        SlotRead read = ReadSlot(saveIndex);
        if (read.record) shown = read.file;
        look.playsBackup = read.fromBackup;
        // An empty mainProblem along with a backup means that the slot's file was not there at
        // all.
        look.mainMissing = read.fromBackup && read.mainProblem.empty();
    } catch (const UnreadableSave& e) {
        // Pressing it says why; until then it shows when the file was written.
        shown = e.File();
    }
    // `shown` stays empty only when the slot has neither file; the fixed date then stands for an
    // empty slot.
    look.saveTime =
        shown.empty() ? std::string("1900-01-01 00:00:00") : platform::LastWriteTime(shown).ToDisplayText();
    return look;
}

// Puts the file's name before each DataError. The hint about the key goes only to text that is no
// document; a fault found inside a document, such as a level out of range, keeps its own reason.
PlayerSaveData::PlayerData PlayerSaveData::ReadDecrypted(const PaddedText& text, const std::string& source) {
    try {
        return ReadSaveText(text);
    } catch (const NotASaveDocument& e) {
        // The padding came out right, but the text is no document: one key in a few hundred does
        // that, and so does a damaged block.
        throw engine::DataError(source + ": " + e.what() + " (wrong key or damaged file)");
    } catch (const engine::DataError& e) {
        throw engine::DataError(source + ": " + e.what());
    }
}

// ---- save tools ----------------------------------------------------------------------------

std::string PlayerSaveData::DecryptSaveFile(const std::string& path) {
    // Copies the text out without the padding that follows it in the buffer.
    return SlotStore::Read(path)->ToString();
}

PlayerSaveData::PlayerData PlayerSaveData::ParseSaveDocument(std::string_view text,
                                                             const std::string& source) {
    try {
        return ReadSaveText(text);
    } catch (const NotASaveDocument& e) {
        // Rethrown under its own type, so a caller can still tell text that is no document from
        // one with a bad value. The key is not mentioned, since this text did not come through the
        // cipher here.
        throw NotASaveDocument(source + ": " + e.what());
    } catch (const engine::DataError& e) {
        throw engine::DataError(source + ": " + e.what());
    }
}

PlayerSaveData::PlayerData PlayerSaveData::ReadSaveFile(const std::string& path) {
    // The temporary shared pointer lives until the whole expression ends, which keeps the text
    // alive while it is parsed.
    return ReadDecrypted(*SlotStore::Read(path), path);
}

PlayerSaveData::PlayerData PlayerSaveData::ReadSaveBytes(std::span<const std::uint8_t> bytes,
                                                         const std::string& source) {
    return ReadDecrypted(*SlotStore::Decrypt(bytes, source), source);
}

void PlayerSaveData::WriteSaveFile(const std::string& path, std::string_view json) {
    // The text goes to the store as given: it is not parsed or checked here, as SaveDataToStorage
    // does with a record.
    SlotStore::Write(path, std::string(json));
}

// ---- console -------------------------------------------------------------------------------

namespace {

platform::Json LoadForConsole() {
    const auto record = PlayerSaveData::LoadDataFromStorage();
    // A slot without a file gives a default Json instead of an error.
    return record ? SaveRecordToJson(*record, engine::Settings::Current().TypeModule()) : platform::Json();
}

void SaveFromConsole(const std::string& json) {
    // The argument is parsed into a record first, so a bad one throws before the slot's file is
    // touched. What is written is the record serialised anew, not the text as typed.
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
