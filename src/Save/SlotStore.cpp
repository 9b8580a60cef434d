#include "Save/SlotStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Log.h"
#include "Engine/Settings.h"
#include "Engine/Text.h"
#include "Engine/World.h"
#include "Platform/FileLayer.h"
#include "Platform/Files.h"
#include "Platform/WriteBehind.h"

namespace GlobalClass {

namespace {

// The last text encrypted for one file, with its cipher text, key and vector: the start of the next
// encryption of that file (SlotStore.h). `text` is empty while unknown.
struct KeptCipher {
    std::string text;
    std::vector<std::uint8_t> cipher;
    platform::AesBlock key{};
    platform::AesBlock iv{};
};

// A world writes a handful of slot files; the bound only matters for a tool writing ever other ones.
constexpr std::size_t kMostKeptFiles = 16;

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The encryption of `text`. With `kept`, the blocks of the common start with its text are taken from
// its cipher text, and the text is then taken over as the kept one; a throw leaves `text` as it was
// and `kept` empty. Without, the bytes are made anew.
Bytes Seal(std::string&& text, const SlotStore::Cipher& cipher, const std::shared_ptr<KeptCipher>& kept) {
    if (!kept)
        return std::make_shared<const std::vector<std::uint8_t>>(
            platform::EncryptAes128Cbc(text, cipher.key, cipher.iv));
    // Blocks of the last text only stand for this one under the same key and vector.
    const bool sameCipher = kept->key == cipher.key && kept->iv == cipher.iv;
    const std::string previous = std::move(kept->text);
    kept->text.clear();
    platform::EncryptAes128CbcAfter(text, cipher.key, cipher.iv,
                                    sameCipher ? std::string_view(previous) : std::string_view(),
                                    kept->cipher);
    kept->key = cipher.key;
    kept->iv = cipher.iv;
    kept->text = std::move(text);
    // The kept cipher text itself, until the next encryption of the file changes it.
    return Bytes(kept, &kept->cipher);
}

// A save's bytes as the file layer makes them, when it chooses (FileLayer.h): the key and vector are
// the ones of the moment of the save, the kept text the one of the moment the bytes are made.
class SealedText final : public platform::DeferredBytes {
public:
    // `last` is where the store keeps its last encryption: the bytes are made in the world of the
    // save (its file layer makes them), whose store outlives its files.
    SealedText(std::string&& text, const SlotStore::Cipher& cipher, std::shared_ptr<KeptCipher> kept,
               Bytes* last)
        // PKCS#7 always pads, by a whole block when the text fills its last one.
        : size_((text.size() / 16 + 1) * 16),
          text_(std::move(text)),
          cipher_(cipher),
          kept_(std::move(kept)),
          last_(last) {}
    std::size_t Size() const override { return size_; }
    // A copy goes to the file: the store keeps its own, for the next write and the console.
    std::vector<std::uint8_t> Make() override {
        *last_ = Seal(std::move(text_), cipher_, kept_);
        return **last_;
    }

private:
    std::size_t size_;
    std::string text_;
    SlotStore::Cipher cipher_;
    std::shared_ptr<KeptCipher> kept_;
    Bytes* last_;
};

// Where the old content of a slot file waits, when it cannot be given a second name, until the new
// content is in place (DurableWrite says why).
std::string StagedBackupOf(const std::string& path) {
    return path + ".bak-next";
}

bool SameBytes(const std::string& a, const std::string& b) {
    try {
        return platform::ReadFileBytes(a) == platform::ReadFileBytes(b);
    } catch (const platform::FileError&) {
        return false;
    }
}

// A staged backup found before a write was left by a game killed inside one. Beside a slot file it
// duplicates (the kill came before the replace) it is only a copy; else it holds the save before the
// slot's file, and is what the backup was about to become.
void SettleLeftStaging(platform::FileLayer& files, const std::string& path, const std::string& staging) {
    if (!platform::FileExists(staging)) return;
    if (SameBytes(path, staging)) {
        files.Remove(staging);
    } else {
        files.Rename(staging, path + ".bak");
    }
}

// Whether the slot's file can be given a second name, as the durable write gives it to keep the old
// content as the backup; the try leaves nothing behind.
bool CanBeLinked(platform::FileLayer& files, const std::string& path, const std::string& probe) {
    if (files.Link(path, probe) != 0) return false;
    files.Remove(probe);
    return true;
}

// After a failed write of a staged slot: the backup was never touched, and the old content staged
// for it goes back where it came from. Either the slot's file still holds it (the staged copy then
// goes), or the failed write left its new content in place (the staged content is put back over it,
// so a failed save changes nothing). True when it was put back.
bool UndoStaging(platform::FileLayer& files, const std::string& path, const std::string& staging) {
    if (!platform::FileExists(staging)) return false;
    if (SameBytes(path, staging)) {
        files.Remove(staging);
        return false;
    }
    return files.Rename(staging, path) == 0;
}

// The durable write of a slot file, its failure told as the store tells one. Whatever step fails,
// the backup is as it was. The durable write keeps the old content by giving the file a second name,
// renamed over the backup once the new content is in place; where no second name can be made (an
// immutable file, a file system without hard links) it copies the file over the backup first, and
// the replace may still fail after. So a slot whose file cannot be linked has the copy made to a
// staging name of the store's, which becomes the backup only once the new content is in place.
template <class Bytes>
void DurableWrite(const std::string& path, Bytes&& bytes, platform::WriteOptions options) {
    platform::FileLayer& files = platform::FileLayer::Current();
    const std::string backup = path + ".bak";
    const std::string staging = StagedBackupOf(path);
    SettleLeftStaging(files, path, staging);
    const bool staged = platform::FileExists(path) && !CanBeLinked(files, path, staging);
    options.backupPath = staged ? staging : backup;
    try {
        platform::WriteFileAtomically(path, std::forward<Bytes>(bytes), options);
    } catch (const platform::FileError& e) {
        const bool putBack = staged && UndoStaging(files, path, staging);
        throw engine::DataError(std::string(e.what()) +
                                (putBack ? "; the previous save is back in place" : ""));
    }
    if (!staged) return;
    if (files.Rename(staging, backup) != 0) {
        const int error = errno;
        const bool putBack = files.Rename(staging, path) == 0;
        throw engine::DataError(engine::Format("cannot rename the old content over {0}: {1}{2}", backup,
                                               std::generic_category().message(error),
                                               putBack ? " (the previous content is back in place)" : ""));
    }
}

// Where a save's write that fails on the writer thread is told to have failed: the callback that
// saved, as the engine would have named it had the write failed in it.
std::string WhereOfSave() {
    const engine::GameLoop* loop = engine::GameLoop::Current();
    std::string where = loop ? loop->RunningCallback() : std::string();
    return where.empty() ? std::string("save") : where;
}

// The writes of a slot file are queued under its name; its backup is written with it.
void WaitForWritesOf(const std::string& path) {
    platform::WriteBehind* writer = engine::World::Current().Writer();
    if (!writer) return;
    constexpr std::string_view kBackup = ".bak";
    std::string_view file = path;
    if (file.ends_with(kBackup)) file.remove_suffix(kBackup.size());
    writer->WaitFor(std::string(file));
}

std::string SettingsName(const engine::Settings& settings) {
    return settings.Path().empty() ? std::string("the settings in use") : settings.Path();
}

// "playerdata_<digits>.sav", with ".bak" or without.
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

// The settings' key or vector, `what` naming it in the message when it is missing.
platform::AesBlock SettingsBlock(const std::optional<std::string>& hex, const char* what,
                                 const char* member) {
    if (!hex)
        throw engine::DataError(std::string("the settings hold no save ") + what + " ([save] " + member +
                                " in " + SettingsName(engine::Settings::Current()) +
                                "); the save needs the " + what + " it was written with");
    return platform::ParseHexBlock(*hex);
}

SlotStore::Cipher CipherInSettings() {
    const engine::Settings& settings = engine::Settings::Current();
    return {SettingsBlock(settings.SaveKeyHex(), "key", "key"),
            SettingsBlock(settings.SaveIvHex(), "vector", "iv")};
}

}  // namespace

struct SlotStore::State {
    int slotInPlay = 0;
    Bytes lastEncryption;
    std::shared_ptr<const PaddedText> lastDecryption;
    // By file, while the world keeps save texts.
    std::unordered_map<std::string, std::shared_ptr<KeptCipher>> kept;

    std::shared_ptr<KeptCipher> Kept(const std::string& path) {
        if (!engine::World::Current().Options().keepSaveTexts) return nullptr;
        if (kept.size() >= kMostKeptFiles && !kept.contains(path)) kept.clear();
        std::shared_ptr<KeptCipher>& entry = kept[path];
        if (!entry) entry = std::make_shared<KeptCipher>();
        return entry;
    }
};

SlotStore::State& SlotStore::S() {
    return engine::WorldState<State>(+[](State&) {});
}

// ---- slots ---------------------------------------------------------------------------------

int& SlotStore::SlotInPlay() {
    return S().slotInPlay;
}

void SlotStore::CheckSlot(int slot) {
    if (slot < 1) throw engine::DataError(engine::Format("slot {0}: save slots are numbered from 1", slot));
}

std::string SlotStore::SlotFile(int slot) {
    CheckSlot(slot);
    return engine::Folders::Data() + engine::Format("/playerdata_{0}.sav", slot);
}

std::vector<std::string> SlotStore::SaveFilesInDataFolder() {
    // A slot's first save is no file in the folder until it is written.
    if (platform::WriteBehind* writer = engine::World::Current().Writer()) writer->WaitForAll();
    std::vector<std::string> names = platform::FileNamesIn(engine::Folders::Data());
    std::erase_if(names, [](const std::string& name) { return !IsSaveFileName(name); });
    return names;
}

// ---- writing -------------------------------------------------------------------------------

void SlotStore::Write(const std::string& path, std::string&& text, WriteWhen when) {
    // A file the reader would refuse must not take the place of one it reads.
    if (text.size() + 16 > kMaxFileBytes)
        throw engine::DataError(engine::Format(
            "{0}: the save document is {1} bytes, more than a save file may hold ({2}); nothing was written",
            path, text.size(), kMaxFileBytes));
    // Taken (and made, when missing) now: the key must be stored before a file needs it.
    const Cipher cipher = CipherForWriting();
    State& s = S();
    // The backup, "<path>.bak", is DurableWrite's.
    platform::WriteOptions options;
    options.mode = 0600;
    // One game process writes a data folder (the folder lock), so a temp file of this slot is a
    // crash's leftover.
    options.removeLeftTemps = true;

    platform::WriteBehind* writer = engine::World::Current().Writer();
    if (!writer) {
        auto bytes = std::make_shared<SealedText>(std::move(text), cipher, s.Kept(path), &s.lastEncryption);
        DurableWrite(path, std::move(bytes), options);
        return;
    }
    // Sealed here, where the kept text lives. The writer gets a copy of its own: the next encryption
    // of this file overwrites the kept cipher text in place, maybe while the writer still writes it.
    s.lastEncryption = Seal(std::move(text), cipher, s.Kept(path));
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(*s.lastEncryption);
    auto write = [path, bytes = std::move(bytes), options] {
        DurableWrite(path, std::span<const std::uint8_t>(*bytes), options);
    };
    if (when == WriteWhen::BeforeReturning) {
        writer->WriteNow(path, std::move(write));
    } else {
        writer->Queue(path, std::move(write), WhereOfSave());
    }
}

std::shared_ptr<const std::vector<std::uint8_t>> SlotStore::Encrypt(const std::string& path,
                                                                    std::string&& text) {
    const Cipher cipher = CipherForWriting();
    State& s = S();
    s.lastEncryption = Seal(std::move(text), cipher, s.Kept(path));
    return s.lastEncryption;
}

std::shared_ptr<const std::vector<std::uint8_t>> SlotStore::Encrypt(std::string_view text) {
    const Cipher cipher = CipherForWriting();
    State& s = S();
    s.lastEncryption = std::make_shared<const std::vector<std::uint8_t>>(
        platform::EncryptAes128Cbc(text, cipher.key, cipher.iv));
    return s.lastEncryption;
}

// ---- reading -------------------------------------------------------------------------------

bool SlotStore::HasFile(const std::string& path) {
    WaitForWritesOf(path);
    return platform::FileExists(path);
}

bool SlotStore::HasOtherThanAFile(const std::string& path) {
    WaitForWritesOf(path);
    struct stat info {};
    return platform::FileLayer::Current().Status(path, info) == 0 && !S_ISREG(info.st_mode);
}

std::string SlotStore::PutUnreadableAside(const std::string& path) {
    WaitForWritesOf(path);
    for (int n = 1;; ++n) {
        const std::string aside = path + ".unreadable" + (n == 1 ? std::string() : "-" + std::to_string(n));
        try {
            // Never over a file: a slot damaged twice keeps both.
            if (platform::MoveUnlessTaken(path, aside)) return aside;
        } catch (const platform::FileError& e) {
            throw engine::DataError(e.what());
        }
    }
}

std::shared_ptr<const PaddedText> SlotStore::ReadIfThere(const std::string& path) {
    if (!HasFile(path)) return nullptr;
    return Read(path);
}

std::shared_ptr<const PaddedText> SlotStore::Read(const std::string& path) {
    WaitForWritesOf(path);
    // Checked before reading: a file far beyond any hero's would otherwise be taken into memory
    // several times over (its bytes, its text, the parser's buffers).
    if (const auto size = platform::FileSize(path); size && *size > kMaxFileBytes) {
        throw engine::DataError(engine::Format(
            "{0}: {1} bytes, more than a save file may hold ({2}); not read", path, *size, kMaxFileBytes));
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::ReadFileBytes(path);
    } catch (const platform::FileError& e) {
        throw engine::DataError(e.what());
    }
    return Decrypt(bytes, path);
}

std::shared_ptr<const PaddedText> SlotStore::Decrypt(std::span<const std::uint8_t> bytes,
                                                     const std::string& source) {
    // A file may have grown since it was measured.
    if (bytes.size() > kMaxFileBytes)
        throw engine::DataError(source + ": more than a save file may hold; not read");
    // Reading without a key can only fail, and must not invent one.
    Cipher cipher;
    try {
        cipher = CipherInSettings();
    } catch (const engine::DataError& e) {
        throw SaveKeyMissing(source + ": cannot decrypt: " + e.what());
    }
    // Decrypted straight into the buffer the reader parses: the text is as large as the file, and a
    // copy of it costs a good part of a parse.
    auto text = std::make_shared<PaddedText>(PaddedText::Room{platform::DecryptionRoom(bytes.size())});
    try {
        text->Keep(platform::DecryptAes128CbcInto(bytes, cipher.key, cipher.iv, text->Writable()));
    } catch (const platform::CryptoError& e) {
        throw engine::DataError(source + ": " + e.what());
    }
    S().lastDecryption = text;
    return text;
}

// ---- last results --------------------------------------------------------------------------

const std::vector<std::uint8_t>& SlotStore::LastEncryption() {
    static const std::vector<std::uint8_t> none;
    const Bytes& last = S().lastEncryption;
    return last ? *last : none;
}

std::string_view SlotStore::LastDecryption() {
    const std::shared_ptr<const PaddedText>& last = S().lastDecryption;
    return last ? last->View() : std::string_view();
}

// ---- keys ----------------------------------------------------------------------------------

SlotStore::Cipher SlotStore::CipherForWriting() {
    MakeMissingKeys();
    return CipherInSettings();
}

void SlotStore::MakeMissingKeys() {
    engine::Settings& settings = engine::Settings::Current();
    if (settings.SaveKeyHex() && settings.SaveIvHex()) return;
    // A lost settings file must not turn into a new key at the next save: every save already in the
    // folder would then stay unreadable for good. Asked only once the settings file is known to
    // hold no key either: another game on the same file may just have stored the one to use.
    const auto refuseWhileSavesNeedTheOldKey = [&settings] {
        const std::vector<std::string> saves = SaveFilesInDataFolder();
        if (saves.empty()) return;
        const bool needKey = !settings.SaveKeyHex();
        const bool needIv = !settings.SaveIvHex();
        const char* missing = needKey && needIv ? "its save key and vector ([save] key, iv)"
                              : needKey         ? "its save key ([save] key)"
                                                : "its save vector ([save] iv)";
        throw SaveKeyMissing(SettingsName(settings) + " is missing " + missing + ", and the saves in " +
                             engine::Folders::Data() + " (" + saves.front() +
                             (saves.size() > 1 ? engine::Format(" and {0} more", saves.size() - 1) : "") +
                             ") need the one they were written with; nothing was saved. Put back the "
                             "settings file that holds it, or run `gloomhold save new-key` to move those "
                             "saves aside and start with a new key.");
    };
    // The new values are stored before anything is encrypted with them: a save file whose key was
    // never written down could not be read again. A failed store leaves the settings in use as they
    // were, so the save that asked fails too.
    switch (settings.EnsureSaveKey(refuseWhileSavesNeedTheOldKey)) {
        case engine::Settings::SaveKeySource::MadeHere:
            engine::Log::Info("A new save key and vector were stored in " + settings.Path());
            break;
        case engine::Settings::SaveKeySource::StoredByAnother:
            engine::Log::Info("The save key and vector another game stored in " + settings.Path() +
                              " are used");
            break;
        case engine::Settings::SaveKeySource::Held:
            break;
    }
}

std::vector<std::pair<std::string, std::string>> SlotStore::PutSavesAsideForANewKey() {
    engine::Settings& settings = engine::Settings::Current();
    const auto refuse = [&settings](const char* when) {
        throw engine::DataError(SettingsName(settings) + " " + when +
                                " a save key and vector; new-key only replaces a lost one, and nothing "
                                "was moved");
    };
    if (settings.SaveKeyHex() && settings.SaveIvHex()) refuse("still holds");
    const std::string folder = engine::Folders::Data();
    std::vector<std::pair<std::string, std::string>> moved;
    // The saves are moved under the settings' lock, once the file is known to hold no key: one
    // another game stored meanwhile may be the very key they were written with.
    const auto putSavesAside = [&] {
        for (const std::string& name : SaveFilesInDataFolder()) {
            const std::string from = folder + "/" + name;
            for (int n = 1;; ++n) {
                const std::string aside =
                    name + ".lost-key" + (n == 1 ? std::string() : "-" + std::to_string(n));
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
    };
    switch (settings.EnsureSaveKey(putSavesAside)) {
        case engine::Settings::SaveKeySource::MadeHere:
            engine::Log::Info("A new save key and vector were stored in " + settings.Path());
            break;
        case engine::Settings::SaveKeySource::StoredByAnother:
            refuse("now holds");
            break;
        case engine::Settings::SaveKeySource::Held:
            break;
    }
    return moved;
}

}  // namespace GlobalClass
