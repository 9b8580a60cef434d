/*
 * Encrypts and decrypts text with AES-128 in CBC mode through OpenSSL, and supplies random bytes
 * and hex conversion for blocks. Encryption can continue from an earlier result: it keeps the
 * cipher blocks of the unchanged start and encrypts only the rest, while the plain entry point is
 * the same path with nothing to keep. Decryption writes into a caller's buffer, and the string
 * version wraps it. OpenSSL failures go through Fail, which empties the error queue before
 * throwing CryptoError, while malformed hex throws std::invalid_argument.
 */
#include "Platform/Aes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform {

namespace {

constexpr std::size_t kBlockSize = 16;

// Lets the owning pointer free the context on every way out, including the throws from Fail.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

CipherContext NewContext() {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) throw CryptoError("AES: cannot allocate a cipher context");
    return context;
}

// OpenSSL queues its own error records per thread; drop them so a later, unrelated OpenSSL call
// does not report ours.
[[noreturn]] void Fail(const std::string& message) {
    ERR_clear_error();
    throw CryptoError(message);
}

// OpenSSL takes lengths as int and may write up to one block more than it reads, so the limit sits
// 16 below INT_MAX to keep the written count in range too.
int CheckedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX - static_cast<int>(kBlockSize))) Fail("AES: input too large");
    return static_cast<int>(size);
}

// The length of the two texts' common start, compared a stretch at a time with memcmp, which is
// many times faster than a byte loop over texts that are mostly alike.
std::size_t CommonStart(std::string_view a, std::string_view b) {
    constexpr std::size_t kStretch = 1024;
    const std::size_t size = std::min(a.size(), b.size());
    std::size_t at = 0;
    // The bound keeps memcmp inside the shorter text. With 2500 equal bytes in longer texts, two
    // stretches pass and `at` stops at 2048; the byte loop below then finds 2500.
    while (at + kStretch <= size && std::memcmp(a.data() + at, b.data() + at, kStretch) == 0)
        at += kStretch;
    while (at < size && a[at] == b[at])
        ++at;
    return at;
}

}  // namespace

// An empty cipher never has the 16 bytes that an empty previous text calls for, so nothing is kept
// and the whole text is encrypted.
std::vector<std::uint8_t> EncryptAes128Cbc(std::string_view plain, const AesBlock& key, const AesBlock& iv) {
    std::vector<std::uint8_t> cipher;
    EncryptAes128CbcAfter(plain, key, iv, std::string_view(), cipher);
    return cipher;
}

// On entry `cipher` must hold the encryption of `previous` under the same key and vector; only its
// length is checked here. On return it holds that of `plain`. Reuse works because a CBC block
// depends only on the plain text up to its own end, so equal leading blocks encrypt equally.
void EncryptAes128CbcAfter(std::string_view plain, const AesBlock& key, const AesBlock& iv,
                           std::string_view previous, std::vector<std::uint8_t>& cipher) {
    // A previous text without its whole cipher text is none at all.
    if (cipher.size() != (previous.size() / kBlockSize + 1) * kBlockSize) previous = std::string_view();
    const std::size_t common = CommonStart(plain, previous);
    // Only whole blocks can be kept. If 40 bytes agree, 2 blocks stay, `from` is 32 and the chain
    // value is cipher bytes 16 to 31.
    const std::size_t kept = common / kBlockSize;
    const std::size_t from = kept * kBlockSize;
    // The block before the first one encrypted stands in for the vector.
    AesBlock chain = iv;
    if (kept > 0)
        std::copy_n(cipher.begin() + static_cast<std::ptrdiff_t>(from - kBlockSize), kBlockSize,
                    chain.begin());

    CipherContext context = NewContext();
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), chain.data()) != 1) {
        Fail("AES: cannot start encryption");
    }
    const std::string_view rest = plain.substr(from);
    // The length is checked before the resize, so input that is too large leaves `cipher` as it
    // was.
    const int restLength = CheckedLength(rest.size());
    // PKCS#7 always adds 1 to 16 bytes, so a whole block more is enough; the padding of the rest is
    // the whole text's, since the two lengths differ by whole blocks.
    cipher.resize(from + rest.size() + kBlockSize);
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), cipher.data() + from, &written,
                          reinterpret_cast<const unsigned char*>(rest.data()), restLength) != 1) {
        // The old blocks may be partly overwritten by now. An empty vector fails the length check
        // of the next call, which then encrypts everything.
        cipher.clear();
        Fail("AES: encryption failed");
    }
    int finalWritten = 0;
    if (EVP_EncryptFinal_ex(context.get(), cipher.data() + from + written, &finalWritten) != 1) {
        cipher.clear();
        Fail("AES: encryption failed");
    }
    // Cuts off the unused room. For 50 bytes with 32 kept, the buffer was 32 + 18 + 16 = 66; the
    // two calls write 16 bytes each, leaving 64.
    cipher.resize(from + static_cast<std::size_t>(written + finalWritten));
}

std::string DecryptAes128Cbc(std::span<const std::uint8_t> cipher, const AesBlock& key, const AesBlock& iv) {
    std::string plain(DecryptionRoom(cipher.size()), '\0');
    plain.resize(DecryptAes128CbcInto(cipher, key, iv, plain));
    return plain;
}

std::size_t DecryptAes128CbcInto(std::span<const std::uint8_t> cipher, const AesBlock& key,
                                 const AesBlock& iv, std::span<char> out) {
    // Needs its own test, since a length of 0 would pass the multiple-of-16 check below.
    if (cipher.empty()) Fail("cannot decrypt: empty");
    if (cipher.size() % kBlockSize != 0) {
        Fail(fmt::format("cannot decrypt: length {} is not a multiple of 16", cipher.size()));
    }
    if (out.size() < DecryptionRoom(cipher.size())) Fail("AES: no room for the decrypted text");
    CipherContext context = NewContext();
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1) {
        Fail("AES: cannot start decryption");
    }
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_DecryptUpdate(context.get(), to, &written, cipher.data(), CheckedLength(cipher.size())) != 1) {
        Fail("cannot decrypt: AES decryption failed");
    }
    int finalWritten = 0;
    // Padding is checked only in this last call, after the update has already written to `out`.
    // When this throws, the contents of `out` must not be used.
    if (EVP_DecryptFinal_ex(context.get(), to + written, &finalWritten) != 1) {
        Fail("cannot decrypt: bad padding (wrong key or damaged file)");
    }
    return static_cast<std::size_t>(written + finalWritten);
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (count == 0) return bytes;
    if (count > static_cast<std::size_t>(INT_MAX)) Fail("random bytes: too many asked for");
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        Fail("random bytes: the system's secure generator failed");
    }
    return bytes;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

// Reverses ToHex for one block and accepts no prefix, spaces or shorter text.
AesBlock ParseHexBlock(std::string_view hex) {
    if (hex.size() != 2 * kBlockSize) {
        throw std::invalid_argument(
            fmt::format("expected exactly 32 hex digits, got {} characters", hex.size()));
    }
    AesBlock block{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const int value = HexDigitValue(hex[i]);
        if (value < 0) {
            throw std::invalid_argument(
                fmt::format("expected exactly 32 hex digits, character {} is not one", i + 1));
        }
        // An even position sets the high half and the odd one after it adds the low half: "a7"
        // gives 160, then 160 | 7 = 167.
        block[i / 2] = static_cast<std::uint8_t>(i % 2 == 0 ? value << 4 : block[i / 2] | value);
    }
    return block;
}

}  // namespace platform
