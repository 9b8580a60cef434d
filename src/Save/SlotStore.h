#pragma once
// The slot files of the world's data folder and the one way they are written and read: which slot
// is in play, where each slot's file lies, and the file's bytes, which are the AES-128-CBC encryption
// (PKCS#7, the ciphertext alone) of a save document's text under the key and vector of the settings.
// A write replaces the file durably and keeps the one before as "<file>.bak"; a read gives the
// decrypted text back, in a buffer the save reader parses in place. What the text says is
// PlayerSaveData's business.
//
// The simulator writes hundreds of saves an hour, nearly all like the one before, so a write spares
// two costs, neither of which changes a byte of any file:
//   - kept: under WorldOptions::keepSaveTexts, the store keeps, per file, the last text it encrypted
//     with its cipher text; the next text's blocks that lie wholly in the common start of the two,
//     under the same key and vector, are taken as they were (a CBC block depends on its own text and
//     the block before it alone).
//   - deferred: the bytes are handed to the file layer as the way to make them; the system's layer
//     makes them at once, a folder held in memory (WorldOptions::dataInMemory) only when something
//     first reads the file, and never for a save the next one replaces unread.
// In real-time play (WorldOptions::writeBehind) the bytes are made at once, on the thread that saves,
// and the world's writer thread takes the durable write off it, so a slow disk never holds a frame.
//
// The last bytes it made and the last text it decrypted stay with it, for the cipher's record to show
// on the console (DataEncryption); the saves and loads take their own results as they are returned.
//
// The key and vector are settings (settings.toml [save] key / iv), never built in: a key shipped
// inside the program would open every player's saves. When the settings have none, a write makes
// them from the system's secure generator and stores them (mode 0600) before any file is written with
// them, unless save files are there already: those need the key they were written with. Neither
// ever reaches the log, an error message or the console.
//
// Sections: slots · writing · reading · last results · keys
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Errors.h"
#include "Platform/Aes.h"
#include "Save/PaddedText.h"

namespace GlobalClass {

// The settings lack the save key (or vector) while save files need it: no save is started with a
// fresh one. The screens tell this apart from a folder that cannot be written.
class SaveKeyMissing : public engine::DataError {
public:
    using engine::DataError::DataError;
};

class SlotStore {
public:
    // Far beyond any hero's file (a stocked one is under half a megabyte), and small enough that
    // reading one never takes more than about a gigabyte.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    // ---- slots -------------------------------------------------------------------------------

    // The slot in play, which GlobalData.SaveIndex names; the hero's saves and loads go to its file.
    static int& SlotInPlay();
    // Throws DataError unless `slot` names a slot (numbered from 1).
    static void CheckSlot(int slot);
    // "<data folder>/playerdata_<slot>.sav"; every file of a slot is named here, so no other
    // number can name one ("playerdata_-1.sav").
    static std::string SlotFile(int slot);
    // Every slot file and slot backup in the data folder ("playerdata_N.sav", "….bak"), by name, once
    // every save made is written.
    static std::vector<std::string> SaveFilesInDataFolder();

    // ---- writing -----------------------------------------------------------------------------

    // When a write's file is on disk.
    enum class WriteWhen {
        // Before Write returns; in a world that writes behind (WorldOptions::writeBehind), later, on
        // the world's writer thread, in the order of the saves, and a failure of the durable write
        // is told at the next frame under the callback that saved ("press SellButton: …").
        AsTheWorldWrites,
        // Before Write returns, whatever the world, its failure thrown: for a caller that needs the
        // file at once (a new hero is read back from its slot).
        BeforeReturning,
    };
    // Encrypts `text` and replaces the file at `path` with it atomically, the previous file kept as
    // "<path>.bak" (both mode 0600); the text is taken over, for the next write of that file. Throws
    // DataError naming the file and the reason, the old file then untouched, and SaveKeyMissing as
    // MakeMissingKeys does. The text, its size and the key are checked, and the bytes made, before
    // Write returns either way.
    static void Write(const std::string& path, std::string&& text,
                      WriteWhen when = WriteWhen::AsTheWorldWrites);
    // The bytes a write of `text` to `path` puts in the file, made now (the kept text of the file
    // taken and replaced as a write takes and replaces it).
    static std::shared_ptr<const std::vector<std::uint8_t>> Encrypt(const std::string& path,
                                                                    std::string&& text);
    // The bytes of `text` under the settings' key and vector, tied to no file.
    static std::shared_ptr<const std::vector<std::uint8_t>> Encrypt(std::string_view text);

    // ---- reading -----------------------------------------------------------------------------
    // Every read of a slot file (or its backup) first waits for the writes of it still pending, so
    // it never sees a file older than a save already made, nor one half written.

    // Whether the file is there, once every save made of it is written.
    static bool HasFile(const std::string& path);
    // Whether something other than a regular file (a folder, a device, a pipe) has the file's name:
    // nothing a save can be read from, nor replaced by a save.
    static bool HasOtherThanAFile(const std::string& path);
    // Moves a slot file that cannot be read out of the slot's way, to "<name>.unreadable" (a number
    // added when that name is taken; nothing is overwritten or deleted), so that the slot can be
    // written again while the file stays for whoever can read it. Returns the new name. Throws
    // DataError naming both, moving nothing, when the move fails.
    static std::string PutUnreadableAside(const std::string& path);

    // The decrypted text of the file, or nullptr when there is no file. Throws DataError naming the
    // file and the reason ("…: cannot decrypt: bad padding (wrong key or damaged file)"), and
    // SaveKeyMissing when the settings hold no key or vector to decrypt it with.
    static std::shared_ptr<const PaddedText> ReadIfThere(const std::string& path);
    // The same for a file that must be there.
    static std::shared_ptr<const PaddedText> Read(const std::string& path);
    // The same for a file's bytes already in memory; `source` names them in messages.
    static std::shared_ptr<const PaddedText> Decrypt(std::span<const std::uint8_t> bytes,
                                                     const std::string& source);

    // ---- last results ------------------------------------------------------------------------

    // The bytes made last (by a write, when the file layer made them, or by Encrypt), and the text
    // decrypted last; empty before the first.
    static const std::vector<std::uint8_t>& LastEncryption();
    static std::string_view LastDecryption();

    // ---- keys --------------------------------------------------------------------------------

    struct Cipher {
        platform::AesBlock key;
        platform::AesBlock iv;
    };
    // The settings' key and vector, the missing ones made first (MakeMissingKeys).
    static Cipher CipherForWriting();
    // Makes the key or vector the settings lack and stores them before returning. Throws
    // SaveKeyMissing, making nothing, while the data folder holds save files: they were written
    // with the lost key, and a new one would leave every one of them unreadable.
    static void MakeMissingKeys();
    // What `gloomhold save new-key` does when the settings have lost their key: every save file of
    // the data folder is renamed to "<name>.lost-key" (a number added when that name is taken;
    // nothing is overwritten or deleted), then a new key and vector are made and stored. Returns
    // the old and new names. Throws DataError, moving nothing, when the settings still hold both.
    static std::vector<std::pair<std::string, std::string>> PutSavesAsideForANewKey();

private:
    struct State;
    static State& S();
};

}  // namespace GlobalClass
