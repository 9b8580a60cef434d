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
// The room a decryption of `cipherSize` bytes writes into: the text is shorter, but the cipher
// library works a block beyond it.
constexpr std::size_t DecryptionRoom(std::size_t cipherSize) {
    return cipherSize + 16;
}
// The same into `out`, which must hold DecryptionRoom(cipher.size()) bytes; returns the text's length.
// What `out` holds past the text (and all of it, when it throws) is unspecified.
std::size_t DecryptAes128CbcInto(std::span<const std::uint8_t> cipher, const AesBlock& key,
                                 const AesBlock& iv, std::span<char> out);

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
