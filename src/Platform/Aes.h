#pragma once
// AES-128-CBC with PKCS#7 padding, the cipher of the save files, plus the random bytes and hex text
// that key and IV settings are made of. Only the cipher lives here: which key a file uses, and where
// it is kept, belongs to the caller. Nothing in here ever logs or echoes key material.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using AesBlock = std::array<std::uint8_t, 16>;

// A cipher text that cannot be decrypted, or a failure inside the crypto library.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> EncryptAes128Cbc(std::string_view plain, const AesBlock& key, const AesBlock& iv);

// The same encryption into `cipher`, which must hold the encryption of `previous` under the same key
// and vector (empty for none). Each CBC block is made from its own text and the block before it
// alone, so the blocks that lie wholly in the texts' common start are kept as they are and only
// the rest is encrypted, after them; the buffer's room is reused.
void EncryptAes128CbcAfter(std::string_view plain, const AesBlock& key, const AesBlock& iv,
                           std::string_view previous, std::vector<std::uint8_t>& cipher);

// Throws CryptoError naming the reason: the length is not a multiple of 16, the input is empty, or
// the padding is bad (which is what a wrong key or a damaged file nearly always looks like).
std::string DecryptAes128Cbc(std::span<const std::uint8_t> cipher, const AesBlock& key, const AesBlock& iv);
// The same into `plain`, reusing its room and leaving at least `roomAfter` bytes of it after the text;
// `plain` is left empty when it throws.
void DecryptAes128CbcInto(std::span<const std::uint8_t> cipher, const AesBlock& key, const AesBlock& iv,
                          std::string& plain, std::size_t roomAfter = 0);

// Bytes from the system's cryptographic generator; throws CryptoError when it cannot deliver.
std::vector<std::uint8_t> SecureRandomBytes(std::size_t count);

// Lower-case hex, two digits per byte.
std::string ToHex(std::span<const std::uint8_t> bytes);
// The value of one hex digit in either case, or -1 for any other character.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly 32 hex digits in either case. The error message says what is wrong but never repeats the
// text, since the text is a key.
AesBlock ParseHexBlock(std::string_view hex);

}  // namespace platform
