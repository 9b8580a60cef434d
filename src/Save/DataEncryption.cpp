#include "Save/DataEncryption.h"

#include <utility>

#include "Engine/Records.h"
#include "Platform/Json.h"

namespace GlobalClass {

const std::vector<std::uint8_t>& DataEncryption::encryptedBytes() {
    return SlotStore::LastEncryption();
}

std::string_view DataEncryption::decryptedJson() {
    return SlotStore::LastDecryption();
}

void DataEncryption::GetencryptedBytes(const std::string& json) {
    SlotStore::Encrypt(std::string_view(json));
}

void DataEncryption::GetDecryptedJson(const std::string& savePath) {
    SlotStore::Read(savePath);
}

void DataEncryption::RegisterConsole() {
    // Key and IV are left out of the view on purpose: the console's output lands on the screen, in
    // scripts' logs and in bug reports, and a key printed there opens every save file it made.
    engine::RecordRegistry::Global()
        .Add("DataEncryption")
        .View([] {
            platform::Json j = platform::Json::object();
            j["encryptedBytes"] = platform::ToHex(encryptedBytes());
            j["decryptedJson"] = std::string(decryptedJson());
            return j;
        })
        .Op("GetencryptedBytes", &DataEncryption::GetencryptedBytes)
        .Op("GetDecryptedJson", &DataEncryption::GetDecryptedJson);
}

}  // namespace GlobalClass
