#pragma once
// Turns a save document's text into the file's bytes and back: AES-128-CBC with PKCS#7 padding, the
// ciphertext alone (no header, no stored vector). The key and vector are settings (settings.toml
// [save] key / iv), never built in: a key shipped inside the program would open every player's saves.
// When the settings have none, the first encryption makes them from the system's secure generator and
// stores them (mode 0600) before any save file is written with them, unless save files are there
// already: those need the key they were written with. Neither ever reaches the log,
// an error message or the console.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Errors.h"
#include "Platform/Aes.h"
#include "Platform/FileLayer.h"

namespace GlobalClass {

// The settings lack the save key (or vector) while save files need it: no save is started with a
// fresh one. The screens tell this apart from a folder that cannot be written.
class SaveKeyMissing : public engine::DataError {
public:
    using engine::DataError::DataError;
};

class DataEncryption {
public:
    // The result of the last encryption / decryption.
    static const std::vector<std::uint8_t>& encryptedBytes();
    static const std::string& decryptedJson();

    // Encrypts `json` (its UTF-8 bytes, no byte-order mark) into encryptedBytes.
    static void GetencryptedBytes(const std::string& json);
    // The same, keeping the text: the next encryption with the same key and vector takes the blocks
    // of the two texts' common start from this one's (a save written again unchanged, most of all).
    static void EncryptKeeping(std::string&& json);
    // The file's bytes for `json`, encrypted the way EncryptKeeping does when the file layer asks for
    // them: at once for a file on disk, at its first read in a folder held in memory, never for a
    // save there that the next one replaces unread. Key and vector are taken (and made, when
    // missing) now; encryptedBytes holds the result once they are made.
    static platform::DeferredBytesPtr Sealed(std::string&& json);
    // Reads the whole file and decrypts it into decryptedJson. Throws DataError naming the file and
    // the reason ("…: cannot decrypt: bad padding (wrong key or damaged file)").
    static void GetDecryptedJson(const std::string& savePath);
    // The same for a file's bytes already in memory; `source` names them in messages.
    static void DecryptBytes(std::span<const std::uint8_t> bytes, const std::string& source);

    // Makes the key or vector the settings lack and stores them before returning. Throws
    // SaveKeyMissing, making nothing, while the data folder holds save files: they were written with the lost
    // key, and a new one would leave every one of them unreadable (`gloomhold save new-key` puts them aside
    // first).
    static void MakeMissingKeys();

    static void RegisterConsole();

private:
    // Read from the settings in use; `forWriting` makes the missing ones (reading without a key can
    // only fail, and must not invent one).
    static platform::AesBlock Key(bool forWriting);
    static platform::AesBlock IV(bool forWriting);
    static void EncryptKeepingWith(std::string&& json, const platform::AesBlock& key,
                                   const platform::AesBlock& iv);
    class SealedText;

    static std::vector<std::uint8_t> EncryptStringToBytes(std::string_view plainText,
                                                          const platform::AesBlock& key,
                                                          const platform::AesBlock& iv);
    static std::string DecryptStringFromBytes(std::span<const std::uint8_t> cipherText,
                                              const platform::AesBlock& key, const platform::AesBlock& iv);

    struct State;
    static State& S();
    static void Setup(State& state);
};

}  // namespace GlobalClass
