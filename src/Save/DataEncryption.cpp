#include "Save/DataEncryption.h"

#include <utility>

#include "Engine/Records.h"
#include "Engine/World.h"
#include "Platform/Json.h"

namespace GlobalClass {

struct DataEncryption::State {
    std::vector<std::uint8_t> encryptedBytes;
    std::string decryptedJson;
};

DataEncryption::State& DataEncryption::S() {
    return engine::WorldState<State>(+[](State&) {});
}

const std::vector<std::uint8_t>& DataEncryption::encryptedBytes() {
    return S().encryptedBytes;
}

const std::string& DataEncryption::decryptedJson() {
    return S().decryptedJson;
}

std::vector<std::uint8_t> DataEncryption::EncryptStringToBytes(std::string_view plainText,
                                                               const platform::AesBlock& key,
                                                               const platform::AesBlock& iv) {
    return platform::EncryptAes128Cbc(plainText, key, iv);
}

void DataEncryption::GetencryptedBytes(const std::string& json) {
    const SlotStore::Cipher cipher = SlotStore::CipherForWriting();
    S().encryptedBytes = EncryptStringToBytes(json, cipher.key, cipher.iv);
}

void DataEncryption::GetDecryptedJson(const std::string& savePath) {
    S().decryptedJson = SlotStore::Read(savePath).ToString();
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
