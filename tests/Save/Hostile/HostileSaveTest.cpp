// Damaged and hostile save files, as a bad disk, a wrong key or a hand (or program) bent on breaking
// the game would make them. Each must fail its load with a short error that says what is wrong, leave
// the file byte for byte as it was (no backup, no temp file, and no later save over it), and take
// memory in proportion to the file, never more.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Aes.h"
#include "Platform/Json.h"
#include "Save/PlayerSaveData.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using herotest::Encrypt;
using herotest::HeroWorld;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kDamaged = "(wrong key or damaged file)";

struct Case {
    std::string name;
    Bytes bytes;                   // the slot's file
    std::string reason;            // a part of the error
    std::uint64_t sparseSize = 0;  // else: a file of this many zero bytes, made without writing them
};

class HostileSaveTest : public HeroWorld {
protected:
    // A hero with a little of everything, so the document has items, affixes and skills to bend.
    std::string GoodDocument() {
        NewHero(1);
        PlayerData::AddBackpackManager(herotest::Potions(1, 3));
        PlayerData::AddBackpackManager(herotest::Gear<Ring>(2, "戒指"));
        auto belt = herotest::Gear<Belt>(3, "腰带");
        belt->EquipmentAffixes.Add("0", herotest::Affix("STR", 4));
        PlayerData::AddWarehousesItem(belt);
        PlayerData::SavePlayerData();
        return PlayerSaveData::DecryptSaveFile(SlotFile(1));
    }

    // `text` with its first `from` replaced by `to`; the case is void if `from` is not there.
    static std::string Edit(std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    // A cipher text that decrypts under the test key with valid padding, although no one wrote it
    // with that key: what one wrong key in a few hundred gives.
    static Bytes LuckyPadding() {
        std::mt19937_64 gen(11);
        const auto key = platform::ParseHexBlock(herotest::kKeyHex);
        const auto iv = platform::ParseHexBlock(herotest::kIvHex);
        for (int attempt = 0; attempt < 100000; ++attempt) {
            Bytes bytes(64);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(gen());
            try {
                platform::DecryptAes128Cbc(bytes, key, iv);
                return bytes;
            } catch (const platform::CryptoError&) {
            }
        }
        ADD_FAILURE() << "no lucky padding in 100000 tries";
        return {};
    }

    static std::string WithWarehouseStack(const std::string& good, int count) {
        platform::Json doc = platform::ParseJson(good);
        doc["Warehouses"]["0"]["itemNum"] = count;
        return doc.dump();
    }

    std::vector<std::string> DataFolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(SlotFile(1)).parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(HostileSaveTest, EachFailsClearlyLeavesTheFileAndStaysWithinItsMemory) {
    const std::string good = GoodDocument();
    const Bytes cipher = FileBytes(SlotFile(1));
    ASSERT_GT(cipher.size(), 4096u);

    auto flipped = [&](std::size_t at) {
        Bytes bytes = cipher;
        bytes[at] ^= 0x20;
        return bytes;
    };
    auto cut = [&](std::size_t size) {
        return Bytes(cipher.begin(), cipher.begin() + static_cast<long>(size));
    };
    const std::size_t half = cipher.size() / 2 / 16 * 16;
    std::mt19937_64 noise(3);
    Bytes random(4096);
    for (auto& b : random)
        b = static_cast<std::uint8_t>(noise());
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string bigText(5 << 20, 'x');  // beyond the size the game's parser is kept for
    std::string nulls = "[";
    for (int i = 0; i < 1000000; ++i)
        nulls += "null,";
    nulls.back() = ']';

    const std::vector<Case> cases = {
        // ---- the cipher ----
        {"an empty file", {}, "cannot decrypt: empty"},
        {"cut to a length no block fits", cut(cipher.size() - 5), "is not a multiple of 16"},
        {"cut at a block", cut(half), "bad padding " + std::string(kDamaged)},
        {"the last byte flipped", flipped(cipher.size() - 1), "bad padding"},
        {"a byte in the middle flipped", flipped(half + 7), kDamaged},
        {"the first byte flipped", flipped(0), kDamaged},
        {"another key", Encrypt(good, "ffeeddccbbaa99887766554433221100"), "bad padding"},
        {"another key with lucky padding", LuckyPadding(), "not a save document: "},
        {"noise", random, kDamaged},
        {"one block past the size cap",
         {},
         "more than a save file may hold",
         PlayerSaveData::kMaxFileBytes + 16},
        // ---- the text ----
        {"the text cut in half", Encrypt(good.substr(0, good.size() / 2)), kDamaged},
        {"not UTF-8", Encrypt(Edit(good, "玩家", "\xC3\x28")), "not a save document"},
        {"nested 100000 deep", Encrypt(Edit(good, "\"petDataList\":[]", "\"petDataList\":" + deep)),
         "not a save document"},
        {"nested 20 deep where nothing is read",
         Encrypt(Edit(good, "{", "{\"x\":" + std::string(20, '[') + std::string(20, ']') + ",")),
         "not a save document"},
        {"a number of 100000 digits",
         Encrypt(Edit(good, "\"coins\":0", "\"coins\":" + std::string(100000, '9'))), "not a save document"},
        {"a 5 MiB text where a number belongs",
         Encrypt(Edit(good, "\"coins\":0", "\"coins\":\"" + bigText + "\"")),
         "coins: must be a whole number, found \"xxxx"},
        {"a million nulls for pets", Encrypt(Edit(good, "\"petDataList\":[]", "\"petDataList\":" + nulls)),
         "petDataList.0: must be an object, found null"},
        // ---- values the game could not play with or save again ----
        {"no members at all", Encrypt("{}"), "level: missing"},
        {"level 0", Encrypt(Edit(good, "\"level\":1,", "\"level\":0,")), "level: 0 is not a level"},
        {"level 1000", Encrypt(Edit(good, "\"level\":1,", "\"level\":1000,")), "level: 1000 is not a level"},
        {"strength beyond a float", Encrypt(Edit(good, "\"strength\":", "\"strength\":1e39,\"x\":")),
         "strength: out of range for a single-precision number"},
        {"coins beyond 64 bits", Encrypt(Edit(good, "\"coins\":0", "\"coins\":18446744073709551616")),
         "not a save document"},
        {"coins beyond 32 bits", Encrypt(Edit(good, "\"coins\":0", "\"coins\":4294967296")),
         "coins: out of range for a 32-bit integer"},
        {"a warehouse stack above its cap", Encrypt(WithWarehouseStack(good, 101)),
         "Warehouses.0.itemNum: 101 is more than a warehouse stack holds (100)"},
        {"a negative stack", Encrypt(Edit(good, "\"itemNum\":3", "\"itemNum\":-3")),
         "backpackManager.0.itemNum: -3 is not a stack count"},
        {"a member twice", Encrypt(Edit(good, "\"coins\":0", "\"coins\":0,\"coins\":99")),
         "coins: given twice in one object"},
        {"a member in two letter cases", Encrypt(Edit(good, "\"coins\":0", "\"coins\":0,\"COINS\":99")),
         "coins: given twice in one object"},
        {"a backpack key twice",
         Encrypt(Edit(good, "\"backpackManager\":{\"0\":", "\"backpackManager\":{\"1\":{},\"0\":")),
         "backpackManager.1: the key is given twice in one map"},
        {"a 1 MiB backpack key twice",
         Encrypt(Edit(good, "\"backpackManager\":{\"0\":",
                      "\"backpackManager\":{\"" + std::string(1 << 20, 'k') + "\":{},\"" +
                          std::string(1 << 20, 'k') + "\":{},\"0\":")),
         "backpackManager.kkkkkkkkkk"},
        {"an identifier twice", Encrypt(Edit(good, "0200", "0300")), "the identifier is also held by"},
        {"an unknown class", Encrypt(Edit(good, "\"Ring, Gloomhold\"", "\"Dragon, Gloomhold\"")),
         "unknown class \"Dragon\""},
    };

    GlobalData::SaveIndex() = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sparseSize) {
            std::remove(SlotFile(4).c_str());
            herotest::WriteBytes(SlotFile(4), {});
            ASSERT_EQ(::truncate(SlotFile(4).c_str(), static_cast<off_t>(c.sparseSize)), 0);
        } else {
            herotest::WriteBytes(SlotFile(4), c.bytes);
        }
        const std::uint64_t fileSize = fs::file_size(SlotFile(4));
        const Bytes original = c.sparseSize ? Bytes() : FileBytes(SlotFile(4));

        savedamage::ResetPeak();
        const std::size_t base = savedamage::LiveBytes();
        std::string message;
        try {
            PlayerData::LoadPlayerData(4);
            ADD_FAILURE() << "the file loaded";
        } catch (const engine::DataError& e) {
            message = e.what();
        }
        const std::size_t peak = savedamage::PeakBytes() - base;

        EXPECT_THAT(message, ::testing::StartsWith(SlotFile(4) + ": "));
        EXPECT_THAT(message, HasSubstr(c.reason));
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        // The bytes of the file, its text and the parser's buffers for that text, with room for the
        // records built before the fault; a file past the cap is not even read.
        const std::size_t bound =
            c.sparseSize ? std::size_t{1} << 20 : 20 * fileSize + (std::size_t{8} << 20);
        EXPECT_LE(peak, bound) << "peak " << peak << " bytes for a file of " << fileSize;
        if (std::getenv("GLOOMHOLD_SHOW_PEAKS"))
            std::printf("%-45s file %10llu  peak %11zu  %s\n", c.name.c_str(),
                        static_cast<unsigned long long>(fileSize), peak, message.substr(0, 150).c_str());

        // Nothing was written by the load, nor by a save after it.
        EXPECT_THROW(PlayerData::SavePlayerData(), engine::DataError);
        EXPECT_EQ(fs::file_size(SlotFile(4)), fileSize);
        if (!c.sparseSize) {
            EXPECT_EQ(FileBytes(SlotFile(4)), original);
        }
        EXPECT_EQ(DataFolderNames(),
                  (std::vector<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak", "playerdata_4.sav"}));
    }
}

}  // namespace
