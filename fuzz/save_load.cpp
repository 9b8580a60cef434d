// The whole load of a slot on any document: the file read, the decryption, the parse, the copy into
// the hero and the derived attributes; then the hero is saved again. Each may refuse with a DataError;
// nothing may crash, read out of bounds or overflow.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "Engine/Errors.h"
#include "FuzzWorld.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Platform/Aes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzworld::FreshWorld();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte chooses between a document the game's key encrypted and raw file bytes.
    const bool raw = size > 0 && data[0] == 0xFF;
    const std::vector<std::uint8_t> bytes =
        raw ? std::vector<std::uint8_t>(data + 1, data + size)
            : platform::EncryptAes128Cbc(text, platform::ParseHexBlock(fuzzworld::kKeyHex),
                                         platform::ParseHexBlock(fuzzworld::kIvHex));
    const std::string folder = fuzzworld::ScratchFolder() + "/data";
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder + "/playerdata_1.sav", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    GlobalData::SaveIndex() = 1;
    try {
        GlobalClass::PlayerData::LoadPlayerData(1);
    } catch (const engine::DataError&) {
        return 0;
    }
    try {
        GlobalClass::PlayerData::SavePlayerData();
    } catch (const engine::DataError&) {
    }
    return 0;
}
