#pragma once
// The save file of a slot: the root record that holds the whole hero (PlayerSaveData::PlayerData),
// and the operations that write it to the slot's file and read it back. The file is the AES
// encryption of the record's compact JSON text (SaveText.h), written and read by the slot store
// (SlotStore.h); nothing else is in it.
// Which hero fields go into the record, and what a load does with it, is PlayerData's business.
//
// Sections: PetData · EquipmentSlot · PlayerData (the root record) · storage · save tools
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/OrderedMap.h"
#include "Model/Item.h"
#include "Model/PlayerDetail.h"
#include "Model/SkillData.h"
#include "Save/PaddedText.h"
#include "Save/SlotStore.h"

namespace GlobalClass {

// A slot's save that a load cannot take, with the file that failed (the slot's file, or its backup
// when the backup alone was there) and why, in the few kinds a player can act on.
class UnreadableSave : public engine::DataError {
public:
    enum class Cause {
        DamagedOrAnotherKey,  // cannot be decrypted, or is no save document
        KeyMissing,           // the settings hold no key to decrypt it with
        ValueOutOfRange,      // a save document with a value the game does not take
        NotAFile,             // a folder, a device or a pipe has the file's name
    };
    UnreadableSave(const std::string& message, std::string file, Cause cause)
        : engine::DataError(message), file_(std::move(file)), cause_(cause) {}
    const std::string& File() const { return file_; }
    Cause Why() const { return cause_; }

private:
    std::string file_;
    Cause cause_;
};

class PlayerSaveData {
public:
    // The highest level: one less than the experience table's length.
    static constexpr int kHighestLevel = 49;
    // No warehouse entry holds a bigger stack.
    static constexpr int kWarehouseStack = 100;

    // ---- PetData -----------------------------------------------------------------------------

    // Nothing in the game adds pets; the list is kept and saved as it was read. Absent texts stay
    // absent (null in the file).
    struct PetData {
        PetData() = default;
        PetData(int id, std::optional<std::string> name, std::optional<std::string> type, int level);

        int id = 0;
        std::optional<std::string> name;
        std::optional<std::string> type;
        int level = 0;
    };

    // ---- EquipmentSlot -----------------------------------------------------------------------

    // The name of one equipment slot. The game reads only the two names; the item list is kept
    // for the record's own operations.
    class EquipmentSlot {
    public:
        EquipmentSlot() = default;
        EquipmentSlot(std::string soltId, std::string soltName);

        std::string SoltId;
        std::string SoltName;

        void AddItem(std::shared_ptr<Equipment> item);
        // Removes the first element that is this very record.
        void RemoveItem(const std::shared_ptr<Equipment>& item);

    private:
        std::vector<std::shared_ptr<Equipment>> items_;
    };

    // ---- ExploringMark -----------------------------------------------------------------------

    // A save made while the hero was keeping exploring by itself says since when and on which map,
    // so the next start can play on the time the player was away. It is the root object's last
    // member, "keepExploring", written only when there is one; a save without it was made with the
    // hero standing still.
    struct ExploringMark {
        platform::DateTime since;
        int mapId = 0;
        friend bool operator==(const ExploringMark&, const ExploringMark&) = default;
    };
    static constexpr std::string_view kExploringMember = "keepExploring";

    // ---- PlayerData: the root record ---------------------------------------------------------

    // One public field per member of the document, in the order written. Fields are named like the
    // members, so a reader can find the rule by the name it sees in the file. An aggregate: its
    // positional initialiser takes the 27 members in this order, with no second list to keep in step.
    struct PlayerData {
        int level = 0;
        int currentExp = 0;
        int requiredExp = 0;
        int force = 0;
        int coins = 0;
        int diamonds = 0;
        int playerId = 0;
        std::string playerName;
        int currentArea = 0;
        int allowArea = 0;
        float strength = 0;
        float dexterity = 0;
        float vitality = 0;
        float energy = 0;
        float life = 0;
        float mana = 0;
        std::string characterClass;
        std::vector<PetData> petDataList;
        engine::OrderedMap<std::shared_ptr<Equipment>> EquippedItems;
        engine::OrderedMap<ItemPtr> backpackManager;
        engine::OrderedMap<ItemPtr> Warehouses;
        engine::OrderedMap<SkillPtr> SkillList;
        engine::OrderedMap<SkillPtr> UsableSkills;
        PlayerDetail playerDetail;
        PlayerOtherInfo playerOtherInfo;
        int RemainingSkillPoints = 0;
        int RemainingAttributePoints = 0;
        // Outside the member list, like an item's lock: see ExploringMark.
        std::optional<ExploringMark> exploring;
    };

    // ---- storage (slot GlobalData.SaveIndex, SlotStore.h) ------------------------------------

    // Serialises, encrypts and writes the slot's file atomically; the previous file is kept as
    // "<file>.bak". Throws DataError naming the file and the reason; the old file is then untouched.
    // In a world that writes behind, the durable write itself happens after the call unless `when`
    // asks for it before (SlotStore::WriteWhen), and its failure is told at the next frame.
    static void SaveDataToStorage(const PlayerData& playerData,
                                  SlotStore::WriteWhen when = SlotStore::WriteWhen::AsTheWorldWrites);
    // Nothing when the slot has no file. Throws DataError naming the file and the reason when it
    // cannot be read, decrypted or parsed; the file is never written by a load.
    static std::optional<PlayerData> LoadDataFromStorage();
    // The last-write time, as local "yyyy-MM-dd HH:mm:ss", of the file a load of the slot plays
    // (ReadSlot), or "1900-01-01 00:00:00" when the slot has neither file.
    static std::string GetSaveTime(int saveIndex);

    // What a load of a slot takes: the slot's file, or its backup ("<file>.bak") when the file is
    // missing or cannot be read and the backup loads, so a backup is never left for a new hero to
    // overwrite. Nothing when the slot has neither. Throws UnreadableSave, reading nothing else,
    // when neither file can be taken: for the slot's file when it is there, else for the backup.
    // Nothing is written or moved; playing a backup is PlayerData's (LoadPlayerData).
    struct SlotRead {
        std::optional<PlayerData> record;
        std::string file;  // where the record was read
        bool fromBackup = false;
        // Why the slot's own file was passed over for the backup (its log line); empty when missing.
        std::string mainProblem;
    };
    static SlotRead ReadSlot(int saveIndex);
    // What the save-slot screen shows for a slot, as ReadSlot would find it.
    struct SlotLook {
        std::string saveTime;
        bool playsBackup = false;
        bool mainMissing = false;  // with playsBackup: the slot's file is gone, not unreadable
    };
    static SlotLook LookAtSlot(int saveIndex);

    // ---- save tools (the `gloomhold save` command and tests) ---------------------------------

    // Far beyond any hero's file; neither read nor written above it.
    static constexpr std::size_t kMaxFileBytes = SlotStore::kMaxFileBytes;
    // The file of a slot, exactly where the game reads and writes it.
    static std::string SlotFile(int saveIndex) { return GetSavePath(saveIndex); }
    // The decrypted text of a save file. Throws DataError naming the file and the reason.
    static std::string DecryptSaveFile(const std::string& path);
    // The root record a document describes. `source` names the text in messages (the file).
    static PlayerData ParseSaveDocument(std::string_view text, const std::string& source);
    static PlayerData ReadSaveFile(const std::string& path);
    // A save file's bytes to the record, as a load takes them: the size cap, the cipher with the key
    // of the settings in use, the document and the hero's rules. Throws DataError naming `source`.
    static PlayerData ReadSaveBytes(std::span<const std::uint8_t> bytes, const std::string& source);
    // Encrypts `json` and writes it to `path` the way the game writes its saves.
    static void WriteSaveFile(const std::string& path, std::string_view json);

    static void RegisterConsole();

private:
    static std::string GetSavePath(int saveIndex) { return SlotStore::SlotFile(saveIndex); }
    // A file's decrypted text as a record; `source` names the file.
    static PlayerData ReadDecrypted(const PaddedText& text, const std::string& source);
    // The record of one of a slot's files; nothing when it is missing, or with `problem` set when it
    // cannot be taken.
    static std::optional<PlayerData> TakeFile(const std::string& path,
                                              std::optional<UnreadableSave>& problem);
};

}  // namespace GlobalClass
