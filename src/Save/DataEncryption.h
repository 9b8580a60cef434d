#pragma once
// The save cipher's record, for the console and the save tools: a save document's text to the bytes
// of its file and back, with the key and vector of the settings (made when missing, as a save makes
// them), and the last result each way. The game's own saves and loads do not go through it: the
// slot store (SlotStore.h) encrypts and decrypts their files and hands its results back to them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Aes.h"
#include "Save/SlotStore.h"  // SaveKeyMissing, which the screens tell apart from other failures

namespace GlobalClass {

class DataEncryption {
public:
    // The result of the last encryption / decryption.
    static const std::vector<std::uint8_t>& encryptedBytes();
    static const std::string& decryptedJson();

    // Encrypts `json` (its UTF-8 bytes, no byte-order mark) into encryptedBytes.
    static void GetencryptedBytes(const std::string& json);
    // Reads the whole file and decrypts it into decryptedJson. Throws DataError naming the file and
    // the reason ("…: cannot decrypt: bad padding (wrong key or damaged file)").
    static void GetDecryptedJson(const std::string& savePath);

    static void RegisterConsole();

private:
    static std::vector<std::uint8_t> EncryptStringToBytes(std::string_view plainText,
                                                          const platform::AesBlock& key,
                                                          const platform::AesBlock& iv);

    struct State;
    static State& S();
};

}  // namespace GlobalClass
