#pragma once
// The save cipher's record, for the console and the save tools: a save document's text to the bytes
// of its file and back, with the key and vector of the settings (made when missing, as a save makes
// them), and the last result each way. The slot store (SlotStore.h) does the work, for the game's
// saves and loads too, and keeps the last results this record shows; the saves and loads take their
// own results as the store returns them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Save/SlotStore.h"  // SaveKeyMissing, which the screens tell apart from other failures

namespace GlobalClass {

class DataEncryption {
public:
    // The result of the last encryption / decryption: a save's or a load's, or the operations' below.
    static const std::vector<std::uint8_t>& encryptedBytes();
    static std::string_view decryptedJson();

    // Encrypts `json` (its UTF-8 bytes, no byte-order mark) into encryptedBytes.
    static void GetencryptedBytes(const std::string& json);
    // Reads the whole file and decrypts it into decryptedJson. Throws DataError naming the file and
    // the reason ("…: cannot decrypt: bad padding (wrong key or damaged file)").
    static void GetDecryptedJson(const std::string& savePath);

    static void RegisterConsole();
};

}  // namespace GlobalClass
