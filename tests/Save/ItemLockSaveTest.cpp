// A locked item in the save file: the lock rides on the item's object as one extra member that a
// reader without locks skips, so a file with no locked item is the file it always was, and a lock
// survives writing and reading by the text writer, the kept texts and the console's JSON trees.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Save/ItemJson.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"
#include "Save/SavePrint.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::ReadSaveText;
using GlobalClass::SaveTextReuse;
using GlobalClass::WriteSaveText;
using herotest::HeroWorld;
using herotest::IdOf;

// Starts each test from a new hero with two backpack items, flips itemLocked on live items and
// compares what the writers and readers make of it. The hero is reached through PlayerData's
// static functions, so the helpers take no hero and SetUp prepares one for each test. Fresh gives
// the reference text: Kept must equal it, and edited copies of it go through ReadSaveText to check
// the reader.
constexpr const char* kModule = "Gloomhold";

// The blade is found under key "0" and the potions under key "1", in the order they are added, and
// the tests rely on those keys.
class ItemLockSaveTest : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        NewHero(1);
        PlayerData::AddBackpackManager(herotest::Blade(1, "长剑", 1.25f, 2, 7));
        PlayerData::AddBackpackManager(herotest::Potions(2, 3));
    }
    // Returns the live item by reference, so setting its lock changes what the next save writes.
    static Item& Backpack(const char* key) { return *PlayerData::BackpackManager().At(key); }
    static std::string Kept() { return WriteSaveText(PlayerData::SaveRecord(), kModule); }
    static std::string Fresh() {
        return WriteSaveText(PlayerData::SaveRecord(), kModule, SaveTextReuse::Fresh);
    }
    // Moves on by one character after each find, so overlapping matches count too: "aa" occurs
    // twice in "aaa".
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(ItemLockSaveTest, AFileWithoutLocksHasNoLockMemberAndALockedItemEndsWithOne) {
    const std::string plain = Fresh();
    EXPECT_EQ(Count(plain, "itemLocked"), 0);
    Backpack("0").itemLocked = true;
    const std::string locked = Fresh();
    EXPECT_EQ(Count(locked, "\"itemLocked\":true"), 1);
    // The only difference is the one member, after the item's last member.
    std::string removed = locked;
    // The comma before the member is cut out with it; left behind, it alone would make the two
    // texts differ.
    removed.erase(removed.find(",\"itemLocked\":true"), std::string(",\"itemLocked\":true").size());
    EXPECT_EQ(removed, plain);
    // OneHandMaxDamage is the last of a Sword's own fields, so the lock must stand between it and
    // the closing brace.
    EXPECT_NE(locked.find("\"OneHandMaxDamage\":0,\"itemLocked\":true}"), std::string::npos);
}

// Nothing but the lock changes between writes, so a kept text that was reused without looking at
// the lock would differ from Fresh. Going back to locked at the end also catches a text left over
// from the unlocked round.
TEST_F(ItemLockSaveTest, KeptTextsFollowTheLockBothWays) {
    ASSERT_EQ(Kept(), Fresh());
    for (const bool locked : {true, false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        Backpack("1").itemLocked = locked;
        const std::string text = Kept();
        EXPECT_EQ(text, Fresh());
        EXPECT_EQ(Count(text, "itemLocked"), locked ? 1 : 0);
        EXPECT_EQ(Kept(), text) << "written again unchanged";
    }
}

// The backpack's other item and the equipped one must stay unlocked, so a reader that set the flag
// on more than the saved items would fail.
TEST_F(ItemLockSaveTest, ALockSurvivesSavingAndLoadingWhereverTheItemIs) {
    Backpack("0").itemLocked = true;
    ASSERT_TRUE(PlayerData::AddWarehousesItem(herotest::Potions(3, 1)));
    PlayerData::Warehouses().At("0")->itemLocked = true;
    PlayerData::SavePlayerData();
    // Loading replaces the hero in play with slot 1's content, so the checks below fetch their
    // items again by key.
    PlayerData::LoadPlayerData(1);
    EXPECT_TRUE(Backpack("0").itemLocked);
    EXPECT_FALSE(Backpack("1").itemLocked);
    EXPECT_TRUE(PlayerData::Warehouses().At("0")->itemLocked);
    EXPECT_FALSE(PlayerData::EquippedItems().At("0")->itemLocked);
}

TEST_F(ItemLockSaveTest, TheConsolesTreesCarryTheLockAsTheTextDoes) {
    Backpack("0").itemLocked = true;
    const platform::Json tree = GlobalClass::ItemToJson(Backpack("0"), "Item", kModule);
    EXPECT_EQ(tree.at("itemLocked"), true);
    EXPECT_TRUE(GlobalClass::ItemFromJson(tree, "Item", "item")->itemLocked);
    // Compares the record read from text with the live one as whole trees, so the lock and
    // everything around it must agree.
    EXPECT_EQ(GlobalClass::SaveRecordToJson(ReadSaveText(Fresh()), kModule).dump(),
              GlobalClass::SaveRecordToJson(PlayerData::SaveRecord(), kModule).dump());
}

// A save print says whether a reloaded hero is the one saved: a lock lost on the way must show.
TEST_F(ItemLockSaveTest, ASavePrintTellsALockedItemFromTheSameItemUnlocked) {
    // Taken while both items are unlocked; locking one afterwards must stop this print from
    // matching the same record.
    const std::optional<GlobalClass::SavePrint> unlocked =
        GlobalClass::SavePrint::Of(PlayerData::SaveRecord());
    ASSERT_TRUE(unlocked.has_value());
    Backpack("0").itemLocked = true;
    EXPECT_FALSE(unlocked->Matches(PlayerData::SaveRecord()));
    const std::optional<GlobalClass::SavePrint> locked = GlobalClass::SavePrint::Of(PlayerData::SaveRecord());
    ASSERT_TRUE(locked.has_value());
    // The record compared here is a new one read from text, so a match has to come from the
    // content and not from the objects' identity.
    EXPECT_TRUE(locked->Matches(ReadSaveText(Fresh())));
    Backpack("0").itemLocked = false;
    EXPECT_FALSE(locked->Matches(PlayerData::SaveRecord()));
}

// Swaps the one lock member in a written text for each variant and reads the result. The number 1
// does not stand for true: it is refused with the path of the item that holds it.
TEST_F(ItemLockSaveTest, TheLockMemberIsMatchedIgnoringCaseAndMustBeTrueOrFalse) {
    Backpack("0").itemLocked = true;
    const std::string text = Fresh();
    struct Case {
        const char* member;
        bool locked;
        const char* error;  // nullptr: reads
    };
    const Case cases[] = {
        {"\"itemLocked\":true", true, nullptr},
        {"\"ITEMLOCKED\":true", true, nullptr},
        {"\"itemLocked\":false", false, nullptr},
        {"\"itemLocked\":1", false, "backpackManager.0.itemLocked: must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Each case edits its own copy, because the search below needs the original member to be
        // there.
        std::string changed = text;
        changed.replace(changed.find("\"itemLocked\":true"), std::string("\"itemLocked\":true").size(),
                        c.member);
        if (c.error) {
            try {
                ReadSaveText(changed);
                ADD_FAILURE() << "read";
            } catch (const engine::DataError& e) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            }
            continue;
        }
        EXPECT_EQ(ReadSaveText(changed).backpackManager.At("0")->itemLocked, c.locked);
    }
}

}  // namespace
