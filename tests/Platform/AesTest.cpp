// AES-128-CBC against fixed answers and the openssl tool, the decryption failures a damaged or foreign
// save file produces, and the hex form of keys.
#include "Platform/Aes.h"

#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/TempFolder.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Checks AES-128-CBC encryption and decryption with a fixed key and IV, first against recorded
// cipher texts and a published vector, then by round trips and against the openssl command-line
// tool where it is installed. EncryptAes128CbcAfter, which updates an existing cipher buffer for a
// new text, is held to the result of a full encryption. Bad input is expected to throw:
// CryptoError for cipher texts, std::invalid_argument for hex keys, with the message checked for
// its reason. The remaining tests cover the hex helpers and the random byte source.
const AesBlock kKey = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                       0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
const AesBlock kIv = {0xf0, 0xe0, 0xd0, 0xc0, 0xb0, 0xa0, 0x90, 0x80,
                      0x70, 0x60, 0x50, 0x40, 0x30, 0x20, 0x10, 0x00};

// `openssl enc -aes-128-cbc -K 000102030405060708090a0b0c0d0e0f -iv f0e0d0c0b0a090807060504030201000`
// of this text, taken once from the command-line tool.
constexpr std::string_view kKnownPlain = "{\"playerName\":\"勇者\",\"level\":1}";
// The text is 33 bytes long in UTF-8, since the two Chinese characters take three bytes each.
// Fifteen bytes of padding bring it to these 48, which the tests below rely on when they cut or
// flip bytes.
const std::vector<std::uint8_t> kKnownCipher = {
    0xa8, 0x48, 0xbf, 0x52, 0xe7, 0x2a, 0x9c, 0x7e, 0x4f, 0x13, 0xe3, 0x0c, 0x3b, 0x66, 0x25, 0xeb,
    0xef, 0x4a, 0x83, 0xff, 0xa1, 0x6f, 0x0d, 0xc0, 0x3c, 0x1f, 0xd3, 0x04, 0x60, 0x8b, 0xce, 0x59,
    0xd7, 0x7e, 0x9a, 0x44, 0xd9, 0xf7, 0xe1, 0x47, 0xca, 0x50, 0x19, 0xc6, 0xf2, 0xac, 0x43, 0xba};
// The empty text is one block of pure padding.
const std::vector<std::uint8_t> kKnownEmptyCipher = {0x64, 0x31, 0x99, 0x56, 0x11, 0xc0, 0xa3, 0x0f,
                                                     0x53, 0xdf, 0x17, 0x10, 0xcf, 0xc3, 0xeb, 0x76};

// Copies the bytes one to one, zero bytes included, so binary data can pass through the
// string-based file helpers.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(AesTest, EncryptsExactlyAsTheOpensslToolDoes) {
    EXPECT_EQ(EncryptAes128Cbc(kKnownPlain, kKey, kIv), kKnownCipher);
    EXPECT_EQ(EncryptAes128Cbc("", kKey, kIv), kKnownEmptyCipher);
    EXPECT_EQ(DecryptAes128Cbc(kKnownCipher, kKey, kIv), kKnownPlain);
}

TEST(AesTest, MatchesTheNistCbcVectorOnItsFirstBlock) {
    // NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt, block 1. PKCS#7 then adds one whole block.
    const AesBlock key = ParseHexBlock("2b7e151628aed2a6abf7158809cf4f3c");
    const AesBlock iv = ParseHexBlock("000102030405060708090a0b0c0d0e0f");
    const AesBlock plain = ParseHexBlock("6bc1bee22e409f96e93d7e117393172a");
    // The view only borrows the bytes of plain, which lives until the end of the test.
    const std::vector<std::uint8_t> cipher = EncryptAes128Cbc(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()), key, iv);
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(ToHex(std::span(cipher).first(16)), "7649abac8119b246cee98e9b12e9197d");
}

TEST(AesTest, RoundTripsTextsOfEveryPaddingShape) {
    struct Case {
        const char* name;
        std::string plain;
        // Padding adds 1 to 16 bytes, so the size is the next multiple of 16 above the text's
        // length. 15 bytes give 16, a full 16 give 32, and the Chinese text's 40 UTF-8 bytes give
        // 48.
        std::size_t cipherSize;
    };
    for (const Case& c :
         {Case{"empty", "", 16}, Case{"one byte", "x", 16}, Case{"fifteen bytes", std::string(15, 'a'), 16},
          Case{"one full block", std::string(16, 'b'), 32},
          Case{"Chinese text", "短剑的攻击速度是1.5，耐久30.0", 48},
          Case{"embedded zero byte", std::string("a\0b", 3), 16}}) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> cipher = EncryptAes128Cbc(c.plain, kKey, kIv);
        EXPECT_EQ(cipher.size(), c.cipherSize);
        EXPECT_EQ(DecryptAes128Cbc(cipher, kKey, kIv), c.plain);
    }
}

// Encrypting after an earlier text keeps the blocks of the common start; the result must be what
// encrypting the text alone gives, however the two texts differ.
TEST(AesTest, EncryptingAfterAnEarlierTextGivesTheTextsOwnCipherText) {
    const std::string base = [] {
        std::string text;
        // Longer than the stretches the common start is compared in.
        for (int i = 0; text.size() < 2600; ++i)
            text += "{\"row\":" + std::to_string(i) + ",\"名\":\"剑\"}";
        return text;
    }();
    // Flipping one bit guarantees that the byte differs while the length stays the same, so a case
    // differs from base at exactly the chosen place.
    auto changedAt = [&base](std::size_t at) {
        std::string text = base;
        text[at] = static_cast<char>(text[at] ^ 0x20);
        return text;
    };
    struct Case {
        const char* name;
        std::string previous;
        std::string plain;
    };
    // The offsets are chosen around the 16-byte blocks: 96, 144 and 192 are multiples of 16, while
    // 100 and 150 fall inside a block. In CBC a block's cipher text depends on all blocks before
    // it, so a change at byte 100 alters the output from byte 96 onward and leaves only the first
    // six blocks reusable.
    const Case cases[] = {
        {"the same text", base, base},
        {"the same text of whole blocks", base.substr(0, 192), base.substr(0, 192)},
        {"changed in the first byte", base, changedAt(0)},
        {"changed in the middle", base, changedAt(100)},
        {"changed on a block's first byte", base, changedAt(96)},
        {"changed after the first stretch", base, changedAt(1500)},
        {"changed on a stretch's first byte", base, changedAt(2048)},
        {"changed in the last byte", base, changedAt(base.size() - 1)},
        {"cut short inside a block", base, base.substr(0, 150)},
        {"cut at a block's end", base, base.substr(0, 144)},
        {"grown by a block", base, base + std::string(16, 'x')},
        {"grown by a byte", base, base + "x"},
        {"grown from whole blocks", base.substr(0, 192), base},
        {"nothing before", "", base},
        {"now empty", base, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer must start out as the cipher text of the earlier text under the same key and
        // IV; the next call turns it into that of the new text in place.
        std::vector<std::uint8_t> cipher = EncryptAes128Cbc(c.previous, kKey, kIv);
        EncryptAes128CbcAfter(c.plain, kKey, kIv, c.previous, cipher);
        EXPECT_EQ(cipher, EncryptAes128Cbc(c.plain, kKey, kIv));
    }
    // A buffer that cannot be the earlier text's cipher text is not taken for it.
    std::vector<std::uint8_t> stray(48, 0x5A);
    // Both texts are the same here, so a buffer wrongly accepted would be kept as it is. Its 48
    // bytes cannot belong to a text of at least 2600 bytes, and the result must come from a full
    // encryption.
    EncryptAes128CbcAfter(base, kKey, kIv, base, stray);
    EXPECT_EQ(stray, EncryptAes128Cbc(base, kKey, kIv));
}

TEST(AesTest, TheIvChangesTheCipherText) {
    AesBlock otherIv = kIv;
    // The IV is mixed into the first block and chaining carries the difference onward, so a single
    // changed bit is enough.
    otherIv[0] ^= 1;
    EXPECT_NE(EncryptAes128Cbc(kKnownPlain, kKey, otherIv), kKnownCipher);
}

TEST(AesTest, BadCipherTextsFailWithTheirReason) {
    AesBlock wrongKey = kKey;
    // A wrong key shows only through the padding of the last block. Roughly one wrong key in 256
    // gives acceptable padding by chance, so another choice of key or text here could decrypt to
    // garbage without an error.
    wrongKey[15] ^= 0x80;
    std::vector<std::uint8_t> flippedLast = kKnownCipher;
    flippedLast.back() ^= 0x01;
    // Flipping a byte of the next-to-last block flips the same byte of the padding, whatever the key.
    std::vector<std::uint8_t> flippedPadding = kKnownCipher;
    // Index 48 - 17 = 31 is the last byte of the second block. Decryption XORs it into the last
    // byte of the third, so the padding count 0x0f becomes 0x0e and no longer agrees with the 0x0f
    // bytes before it.
    flippedPadding[kKnownCipher.size() - 17] ^= 0x01;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> cipher;
        AesBlock key;
        const char* reason;
    };
    for (const Case& c : {
             // Zero is a multiple of 16, so the empty input would pass a plain length check; it
             // has a reason of its own.
             Case{"empty", {}, kKey, "empty"},
             Case{"length 15", std::vector<std::uint8_t>(15, 0x42), kKey,
                  "length 15 is not a multiple of 16"},
             Case{"length 17", std::vector<std::uint8_t>(17, 0x42), kKey,
                  "length 17 is not a multiple of 16"},
             Case{"a file cut short", std::vector<std::uint8_t>(kKnownCipher.begin(), kKnownCipher.end() - 1),
                  kKey, "length 47 is not a multiple of 16"},
             Case{"wrong key", kKnownCipher, wrongKey, "bad padding (wrong key or damaged file)"},
             Case{"flipped last byte", flippedLast, kKey, "bad padding (wrong key or damaged file)"},
             Case{"flipped padding byte", flippedPadding, kKey, "bad padding (wrong key or damaged file)"},
         }) {
        SCOPED_TRACE(c.name);
        try {
            DecryptAes128Cbc(c.cipher, c.key, kIv);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "decryption should have failed";
        } catch (const CryptoError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.reason));
        }
    }
}

TEST(AesTest, FailuresLeaveNoOpensslErrorBehind) {
    // OpenSSL queues its errors per thread, and they stay there until they are read or cleared.
    EXPECT_THROW(DecryptAes128Cbc(kKnownCipher, ParseHexBlock("ffffffffffffffffffffffffffffffff"), kIv),
                 CryptoError);
    // A later good operation must not trip over a stale error record.
    EXPECT_EQ(DecryptAes128Cbc(kKnownCipher, kKey, kIv), kKnownPlain);
}

class AesOpensslToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a machine without the tool reports
        // these tests as skipped and not as failed.
        if (std::system("command -v openssl >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "openssl tool not installed";
    }
    // Runs the tool on files of our own temp folder; nothing from outside reaches the command.
    void RunOpenssl(const std::string& direction, const std::string& in, const std::string& out) {
        // With -K and -iv the tool takes the raw key and IV in hex. It derives nothing from a
        // password and writes no salt header, so its files hold bare cipher text just as
        // EncryptAes128Cbc returns it.
        const std::string command = "openssl enc -aes-128-cbc " + direction + " -K " + ToHex(kKey) + " -iv " +
                                    ToHex(kIv) + " -in '" + in + "' -out '" + out + "' 2>/dev/null";
        // A failed ASSERT leaves only this helper; the calling test carries on with whatever the
        // output file holds.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the tool opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that could not be opened reads as an empty string, which then shows up as a
        // mismatch in the caller.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    testsupport::TempFolder folder_;
};

TEST_F(AesOpensslToolTest, TheToolReadsWhatWeWrite) {
    const std::string plain = "{\"itemName\":\"短剑\",\"attackSpeed\":1.5,\"itemDurability\":30.0}";
    WriteBytes(folder_ / "save.bin", AsText(EncryptAes128Cbc(plain, kKey, kIv)));
    RunOpenssl("-d", folder_ / "save.bin", folder_ / "save.json");
    EXPECT_EQ(ReadBytes(folder_ / "save.json"), plain);
}

TEST_F(AesOpensslToolTest, WeReadWhatTheToolWrites) {
    // 1000 is not a multiple of 16, so the last block mixes 8 bytes of text with 8 of padding.
    const std::string plain(1000, 'z');
    WriteBytes(folder_ / "plain.txt", plain);
    RunOpenssl("-e", folder_ / "plain.txt", folder_ / "cipher.bin");
    const std::string cipher = ReadBytes(folder_ / "cipher.bin");
    EXPECT_EQ(DecryptAes128Cbc(std::vector<std::uint8_t>(cipher.begin(), cipher.end()), kKey, kIv), plain);
}

TEST(AesHexTest, KeysRoundTripThroughHexInEitherCase) {
    EXPECT_EQ(ToHex(kKey), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(ParseHexBlock(ToHex(kIv)), kIv);
    // Upper-case digits are accepted when parsing, while ToHex writes lower case.
    EXPECT_EQ(ParseHexBlock("F0E0D0C0B0A090807060504030201000"), kIv);
    EXPECT_EQ(ToHex(std::vector<std::uint8_t>{}), "");
}

TEST(AesHexTest, BadHexIsRejectedWithoutEchoingTheKey) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // The last two texts have the right length of 32, so they get past the length check and are
    // rejected for a character, whose position is counted from 1.
    for (const Case& c :
         {Case{"too short", std::string(31, 'a'), "got 31 characters"},
          Case{"too long", std::string(33, 'b'), "got 33 characters"}, Case{"empty", "", "got 0 characters"},
          Case{"not a digit", "0123456789abcdef0123456789abcdeg", "character 32"},
          Case{"spaces", " 0123456789abcdef0123456789abcde", "character 1"}}) {
        SCOPED_TRACE(c.name);
        try {
            ParseHexBlock(c.text);
            ADD_FAILURE() << "should have been rejected";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.problem));
            EXPECT_THAT(error.what(), HasSubstr("32 hex digits"));
            // The guard leaves out the empty text, for which substr(2, 8) would throw
            // out_of_range. For the others, eight characters from inside the key must not turn up
            // in the message.
            if (c.text.size() > 4) {
                EXPECT_THAT(error.what(), Not(HasSubstr(c.text.substr(2, 8))));
            }
        }
    }
}

TEST(AesRandomTest, GivesTheAskedNumberOfFreshBytes) {
    // Asking for zero bytes is valid and gives an empty result.
    EXPECT_TRUE(SecureRandomBytes(0).empty());
    const std::vector<std::uint8_t> first = SecureRandomBytes(16);
    const std::vector<std::uint8_t> second = SecureRandomBytes(16);
    ASSERT_EQ(first.size(), 16u);
    EXPECT_NE(first, second);  // equal only with probability 2^-128
}

TEST(AesRandomTest, BitsAreBalanced) {
    // 65536 bits: the count of ones has mean 32768 and standard deviation 128; the bounds are 8 of them.
    const std::vector<std::uint8_t> bytes = SecureRandomBytes(8192);
    // Each byte adds 0 to 8, so the sum is at most 65536. For that many fair bits the standard
    // deviation is the square root of 65536 / 4, which is 128.
    const int ones = std::accumulate(bytes.begin(), bytes.end(), 0,
                                     [](int sum, std::uint8_t byte) { return sum + std::popcount(byte); });
    EXPECT_GT(ones, 32768 - 1024);
    EXPECT_LT(ones, 32768 + 1024);
}

}  // namespace
}  // namespace platform
