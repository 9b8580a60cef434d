// Item identifiers: the save file's text form, parsing what a save file may hold, and reproducible
// version-4 ids from a seeded generator.
#include "Platform/Guid.h"

#include <map>
#include <random>
#include <unordered_set>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using ::testing::HasSubstr;

// Byte i holds the value i, so a swapped, skipped or reversed byte shows up as a wrong digit in
// the texts and words the tests below expect.
Guid CountingGuid() {
    Guid guid;
    for (std::size_t i = 0; i < guid.bytes.size(); ++i)
        guid.bytes[i] = static_cast<std::uint8_t>(i);
    return guid;
}

TEST(GuidTest, TextWritesByteIAsHexPairIInGroups) {
    EXPECT_EQ(CountingGuid().ToString(), "00010203-0405-0607-0809-0a0b0c0d0e0f");
    Guid high;
    // The same byte throughout, but with letter digits: the expected text fixes lower case, which
    // the counting id shows for its last group alone.
    high.bytes.fill(0xAB);
    EXPECT_EQ(high.ToString(), "abababab-abab-abab-abab-abababababab");
}

TEST(GuidTest, EmptySlotIdIsAllZeros) {
    EXPECT_TRUE(Guid::Empty().IsEmpty());
    EXPECT_TRUE(Guid{}.IsEmpty());
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    Guid almost;
    // One low bit in the last byte is enough to make the id non-empty. A check that stopped before
    // byte 15 would pass the lines above and fail here.
    almost.bytes[15] = 1;
    EXPECT_FALSE(almost.IsEmpty());
    EXPECT_FALSE(almost == Guid::Empty());
}

TEST(GuidTest, ParsesItsOwnTextInAnyLetterCase) {
    EXPECT_EQ(Guid::Parse("00010203-0405-0607-0809-0a0b0c0d0e0f"), CountingGuid());
    EXPECT_EQ(Guid::Parse("00010203-0405-0607-0809-0A0B0C0D0E0F"), CountingGuid());
    EXPECT_EQ(Guid::Parse("00000000-0000-0000-0000-000000000000"), Guid::Empty());
    std::mt19937 gen(3);
    const Guid random = Guid::NewRandom(gen);
    EXPECT_EQ(Guid::Parse(random.ToString()), random);
}

// A length check alone is not enough: the texts with the early hyphen, the "g", the spaces and the
// leading hyphen are all 36 characters long, as a valid one is.
TEST(GuidTest, RejectsEverythingElseQuotingTheText) {
    for (const char* text : {
             "",
             "00010203-0405-0607-0809-0a0b0c0d0e0",    // one digit short
             "00010203-0405-0607-0809-0a0b0c0d0e0f0",  // one digit long
             "000102030405060708090a0b0c0d0e0f",       // no hyphens
             "{00010203-0405-0607-0809-0a0b0c0d0e0f}",
             "0001020-30405-0607-0809-0a0b0c0d0e0f",  // hyphen one place early
             "00010203-0405-0607-0809-0a0b0c0d0e0g",
             "00010203 0405 0607 0809 0a0b0c0d0e0f",
             "00010203-0405-0607-0809-0a0b0c0d0e0f ",
             "-0010203-0405-0607-0809-0a0b0c0d0e0f",
         }) {
        SCOPED_TRACE(text);
        try {
            Guid::Parse(text);
            ADD_FAILURE() << "should have been rejected";
        } catch (const std::invalid_argument& error) {
            // The quotes are part of what is looked for, so the empty text must show up as "" in
            // the message.
            EXPECT_THAT(error.what(), HasSubstr(fmt::format("\"{}\"", text)));
        }
    }
}

TEST(GuidTest, FirstWordIsReadLittleEndian) {
    EXPECT_EQ(CountingGuid().FirstWordLittleEndian(), 0x03020100u);
    // The bytes ff ee 01 80 give 0x8001eeff. Bytes above 0x7F and a set top bit show that nothing
    // is sign-extended on the way.
    EXPECT_EQ(Guid::Parse("ffee0180-0000-0000-0000-000000000000").FirstWordLittleEndian(), 0x8001eeffu);
}

TEST(GuidTest, ASeedGivesTheSameIdsOnEveryBuild) {
    // mt19937's output is fixed by the C++ standard, and each draw gives four bytes lowest first, so
    // these texts hold on every compiler and library.
    std::mt19937 gen(7);
    // The id starts with the first draw, 0x1388f0af, whose lowest byte comes first: af f0 88 13.
    // Changing the byte order or the number of draws per id changes these texts.
    EXPECT_EQ(Guid::NewRandom(gen).ToString(), "aff08813-c4e4-423a-99c2-a8c7f629a851");
    EXPECT_EQ(Guid::NewRandom(gen).ToString(), "43963b70-d3d0-4cfa-9703-35b96736a174");
    std::mt19937 again(7);
    std::mt19937 other(8);
    // A fresh generator with the same seed starts the sequence over, so the id depends on the
    // generator alone and not on ids made before.
    EXPECT_EQ(Guid::NewRandom(again).ToString(), "aff08813-c4e4-423a-99c2-a8c7f629a851");
    EXPECT_NE(Guid::NewRandom(other).ToString(), "aff08813-c4e4-423a-99c2-a8c7f629a851");
}

TEST(GuidTest, RandomIdsAreVersionFourWithTheStandardVariant) {
    std::mt19937 gen32(1);
    std::mt19937_64 gen64(2);
    std::ranlux24 gen24(3);  // 24 bits a draw: three bytes each
    for (int i = 0; i < 200; ++i) {
        // Sixteen is no multiple of three, so an id from the 24-bit generator ends in the middle
        // of a draw.
        for (const Guid& guid : {Guid::NewRandom(gen32), Guid::NewRandom(gen64), Guid::NewRandom(gen24)}) {
            const std::string text = guid.ToString();
            // Offset 14 follows the second hyphen (8+1+4+1) and is the high half of byte 6. Offset
            // 19 is the high half of byte 8, whose top two bits are 10, which leaves 8, 9, a and
            // b.
            ASSERT_EQ(text[14], '4') << text;
            ASSERT_TRUE(text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b') << text;
        }
    }
}

TEST(GuidTest, FreeBitsOfRandomIdsAreBalanced) {
    // 122 free bits per id; over 4000 ids each is set about 2000 times (standard deviation about 32).
    constexpr int kIds = 4000;
    std::mt19937 gen(11);
    std::array<int, 128> ones{};
    for (int n = 0; n < kIds; ++n) {
        const Guid guid = Guid::NewRandom(gen);
        // Bits are counted in text order: bit 0 is the highest of byte 0, and bit 48 the highest
        // of byte 6.
        for (int bit = 0; bit < 128; ++bit)
            ones[bit] += (guid.bytes[bit / 8] >> (7 - bit % 8)) & 1;
    }
    // Bits 48 to 51 read 0100, the version 4, and bits 64 and 65 read 10, the variant. These six
    // are what 128 has over the 122 free bits.
    const std::map<int, int> fixedBits = {{48, 0}, {49, 1}, {50, 0}, {51, 0}, {64, 1}, {65, 0}};
    for (int bit = 0; bit < 128; ++bit) {
        SCOPED_TRACE("bit " + std::to_string(bit));
        if (auto fixed = fixedBits.find(bit); fixed != fixedBits.end()) {
            EXPECT_EQ(ones[bit], fixed->second * kIds);
        } else {
            // A margin of 250 is nearly eight standard deviations, and the fixed seed gives the
            // same counts on each run.
            EXPECT_GT(ones[bit], kIds / 2 - 250);
            EXPECT_LT(ones[bit], kIds / 2 + 250);
        }
    }
}

TEST(GuidTest, HashesSpreadAndAgreeWithEquality) {
    std::mt19937 gen(5);
    std::unordered_set<Guid> ids;
    for (int i = 0; i < 10000; ++i)
        ids.insert(Guid::NewRandom(gen));
    EXPECT_EQ(ids.size(), 10000u);
    // Equal ids made in two ways must hash alike, or a set or map would miss an id that was parsed
    // from a save.
    EXPECT_EQ(std::hash<Guid>{}(CountingGuid()), std::hash<Guid>{}(Guid::Parse(CountingGuid().ToString())));
    EXPECT_EQ(ids.count(*ids.begin()), 1u);
    EXPECT_EQ(ids.count(Guid::Empty()), 0u);
}

}  // namespace
}  // namespace platform
