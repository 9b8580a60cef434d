#include "Save/DataEncryption.h"

#include <utility>

#include "Engine/Errors.h"
#include "Engine/Folders.h"
#include "Engine/Log.h"
#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Engine/Text.h"
#include "Engine/World.h"
#include "Platform/Files.h"
#include "Platform/Json.h"
#include "Save/PlayerSaveData.h"

namespace GlobalClass {

struct DataEncryption::State {
    std::vector<std::uint8_t> encryptedBytes;
    std::string decryptedJson;
    // The text encryptedBytes is the encryption of, with its key and vector; empty when unknown.
    std::string encryptedText;
    platform::AesBlock encryptedKey{};
    platform::AesBlock encryptedIv{};
};

DataEncryption::State& DataEncryption::S() {
    return engine::WorldState<State>(&DataEncryption::Setup);
}

void DataEncryption::Setup(State& s) {
    s.encryptedBytes.clear();
    s.decryptedJson.clear();
    s.encryptedText.clear();
}

const std::vector<std::uint8_t>& DataEncryption::encryptedBytes() {
    return S().encryptedBytes;
}

const std::string& DataEncryption::decryptedJson() {
    return S().decryptedJson;
}

namespace {

// The save reader's parser reads up to this far past a text (never writing there); with the room in
// the text's own buffer it parses the text in place instead of copying it first.
constexpr std::size_t kRoomForTheParser = 64;

std::string SettingsName(const engine::Settings& settings) {
    return settings.Path().empty() ? std::string("the settings in use") : settings.Path();
}

}  // namespace

void DataEncryption::MakeMissingKeys() {
    engine::Settings& settings = engine::Settings::Current();
    const bool needKey = !settings.SaveKeyHex();
    const bool needIv = !settings.SaveIvHex();
    if (!needKey && !needIv) return;
    // A lost settings file must not turn into a new key at the next save: every save already in the
    // folder would then stay unreadable for good.
    if (const std::vector<std::string> saves = PlayerSaveData::SaveFilesInDataFolder(); !saves.empty()) {
        const char* missing = needKey && needIv ? "its save key and vector ([save] key, iv)"
                              : needKey         ? "its save key ([save] key)"
                                                : "its save vector ([save] iv)";
        throw SaveKeyMissing(SettingsName(settings) + " is missing " + missing + ", and the saves in " +
                             engine::Folders::Data() + " (" + saves.front() +
                             (saves.size() > 1 ? engine::Format(" and {0} more", saves.size() - 1) : "") +
                             ") need the one they were written with; nothing was saved. Put back the "
                             "settings file that holds it, or run `gloomhold save new-key` to move those "
                             "saves aside and start with a new key.");
    }
    // The new values are stored before anything is encrypted with them: a save file whose key was
    // never written down could not be read again. A failed store leaves the settings in use as they
    // were, so the save that asked fails too.
    engine::Settings updated = settings;
    if (needKey) updated.SetSaveKeyHex(platform::ToHex(platform::SecureRandomBytes(16)));
    if (needIv) updated.SetSaveIvHex(platform::ToHex(platform::SecureRandomBytes(16)));
    updated.Save();
    settings = std::move(updated);
    engine::Log::Info("A new save key and vector were stored in " + settings.Path());
}

platform::AesBlock DataEncryption::Key(bool forWriting) {
    if (forWriting) MakeMissingKeys();
    const auto hex = engine::Settings::Current().SaveKeyHex();
    if (!hex)
        throw engine::DataError("the settings hold no save key ([save] key in " +
                                SettingsName(engine::Settings::Current()) +
                                "); the save needs the key it was written with");
    return platform::ParseHexBlock(*hex);
}

platform::AesBlock DataEncryption::IV(bool forWriting) {
    if (forWriting) MakeMissingKeys();
    const auto hex = engine::Settings::Current().SaveIvHex();
    if (!hex)
        throw engine::DataError("the settings hold no save vector ([save] iv in " +
                                SettingsName(engine::Settings::Current()) +
                                "); the save needs the vector it was written with");
    return platform::ParseHexBlock(*hex);
}

std::vector<std::uint8_t> DataEncryption::EncryptStringToBytes(std::string_view plainText,
                                                               const platform::AesBlock& key,
                                                               const platform::AesBlock& iv) {
    return platform::EncryptAes128Cbc(plainText, key, iv);
}

std::string DataEncryption::DecryptStringFromBytes(std::span<const std::uint8_t> cipherText,
                                                   const platform::AesBlock& key,
                                                   const platform::AesBlock& iv) {
    return platform::DecryptAes128Cbc(cipherText, key, iv);
}

void DataEncryption::GetencryptedBytes(const std::string& json) {
    EncryptKeeping(std::string(json));
}

void DataEncryption::EncryptKeeping(std::string&& json) {
    const platform::AesBlock key = Key(true);
    const platform::AesBlock iv = IV(true);
    EncryptKeepingWith(std::move(json), key, iv);
}

void DataEncryption::EncryptKeepingWith(std::string&& json, const platform::AesBlock& key,
                                        const platform::AesBlock& iv) {
    State& s = S();
    // Blocks of the last text only stand for this one under the same key and vector.
    const bool sameCipher = s.encryptedKey == key && s.encryptedIv == iv;
    const std::string previous = std::move(s.encryptedText);
    s.encryptedText.clear();
    platform::EncryptAes128CbcAfter(
        json, key, iv, sameCipher ? std::string_view(previous) : std::string_view(), s.encryptedBytes);
    s.encryptedText = std::move(json);
    s.encryptedKey = key;
    s.encryptedIv = iv;
}

class DataEncryption::SealedText final : public platform::DeferredBytes {
public:
    SealedText(std::string&& text, const platform::AesBlock& key, const platform::AesBlock& iv)
        // PKCS#7 always pads, by a whole block when the text fills its last one.
        : size_((text.size() / 16 + 1) * 16), text_(std::move(text)), key_(key), iv_(iv) {}
    std::size_t Size() const override { return size_; }
    std::vector<std::uint8_t> Make() override {
        EncryptKeepingWith(std::move(text_), key_, iv_);
        return S().encryptedBytes;
    }

private:
    std::size_t size_;
    std::string text_;
    platform::AesBlock key_;
    platform::AesBlock iv_;
};

platform::DeferredBytesPtr DataEncryption::Sealed(std::string&& json) {
    const platform::AesBlock key = Key(true);
    const platform::AesBlock iv = IV(true);
    return std::make_shared<SealedText>(std::move(json), key, iv);
}

void DataEncryption::GetDecryptedJson(const std::string& savePath) {
    // Checked before reading: a file far beyond any hero's would otherwise be taken into memory
    // several times over (its bytes, its text, the parser's buffers).
    if (const auto size = platform::FileSize(savePath); size && *size > PlayerSaveData::kMaxFileBytes) {
        throw engine::DataError(
            engine::Format("{0}: {1} bytes, more than a save file may hold ({2}); not read", savePath, *size,
                           PlayerSaveData::kMaxFileBytes));
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::ReadFileBytes(savePath);
    } catch (const platform::FileError& e) {
        throw engine::DataError(e.what());
    }
    DecryptBytes(bytes, savePath);
}

void DataEncryption::DecryptBytes(std::span<const std::uint8_t> bytes, const std::string& savePath) {
    // A file may have grown since it was measured.
    if (bytes.size() > PlayerSaveData::kMaxFileBytes)
        throw engine::DataError(savePath + ": more than a save file may hold; not read");
    platform::AesBlock key{}, iv{};
    try {
        key = Key(false);
        iv = IV(false);
    } catch (const engine::DataError& e) {
        throw engine::DataError(savePath + ": cannot decrypt: " + e.what());
    }
    try {
        platform::DecryptAes128CbcInto(bytes, key, iv, S().decryptedJson, kRoomForTheParser);
    } catch (const platform::CryptoError& e) {
        throw engine::DataError(savePath + ": " + e.what());
    }
}

void DataEncryption::RegisterConsole() {
    // Key and IV are left out of the view on purpose: the console's output lands on the screen, in
    // scripts' logs and in bug reports, and a key printed there opens every save file it made.
    engine::RecordRegistry::Global()
        .Add("DataEncryption")
        .View([] {
            const State& s = S();
            platform::Json j = platform::Json::object();
            j["encryptedBytes"] = platform::ToHex(s.encryptedBytes);
            j["decryptedJson"] = s.decryptedJson;
            return j;
        })
        .Op("GetencryptedBytes", &DataEncryption::GetencryptedBytes)
        .Op("GetDecryptedJson", &DataEncryption::GetDecryptedJson);
}

}  // namespace GlobalClass
