// The hero record on the debug console: operations called by name with console arguments (numbers,
// item identifiers as text, items as their save-file JSON), and the view the print command walks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Records.h"
#include "Game/ConsoleRecords.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"

namespace {

using GlobalClass::PlayerData;
using herotest::HeroWorld;
using herotest::kKeyHex;
using platform::Json;

// Game state is reached here by record and operation name, as the console does it, instead of
// through the classes. Call runs an operation with JSON arguments and hands back its JSON result,
// and View returns what the print command would walk, so a test changes state through one and
// reads it through the other. Both go through the global registry, so the records have to be
// registered before either is used.
class PlayerConsoleTest : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        GlobalClass::RegisterConsoleRecords();
    }

    // Call passes null as the first argument of CallJson, so it suits only operations that work
    // with null there. A wrong record or operation name throws with that name in the message.
    static Json Call(const std::string& record, const std::string& op, std::vector<Json> args = {}) {
        const engine::RecordInfo* info = engine::RecordRegistry::Global().Find(record);
        if (!info) throw std::runtime_error("no record " + record);
        const engine::Operation* operation = info->FindOperation(op);
        if (!operation) throw std::runtime_error("no operation " + op);
        return operation->CallJson(nullptr, args);
    }

    // Takes a registered name only, since the lookup's result is used directly.
    static Json View(const std::string& record) {
        return engine::RecordRegistry::Global().Find(record)->view();
    }
};

TEST_F(PlayerConsoleTest, APlayThroughByName) {
    engine::RecordRegistry::Global().Find("GlobalData")->FindField("SaveIndex")->set(engine::Arg(1));
    Call("PlayerData", "LoadPlayerData", {1});
    Call("PlayerData", "GainExperience", {800});
    Json view = View("PlayerData");
    EXPECT_EQ(view["Level"], 2);
    EXPECT_EQ(view["EquippedItems"]["0"]["itemName"], "短剑");
    EXPECT_EQ(view["EquippedItems"]["0"]["$type"], "Sword, Gloomhold");
    // The view carries the hero's numbers after the level-up's recalculation: the sword's 2–7 with
    // 30 strength, and two more life and mana than at level 1.
    EXPECT_FLOAT_EQ(view["PlayerDetails"]["LeftMinAttack"].get<float>(), 2.6f);
    // Both ends of the sword's range carry the factor 1.3: 2 × 1.3 = 2.6 and 7 × 1.3 = 9.1.
    // Neither product is exact in a float, hence the tolerant comparison, while the whole numbers
    // below are compared exactly.
    EXPECT_FLOAT_EQ(view["PlayerDetails"]["LeftMaxAttack"].get<float>(), 9.1f);
    EXPECT_EQ(view["PlayerDetails"]["RightMinAttack"].get<float>(), 0.f);
    EXPECT_EQ(view["Life"].get<float>(), 59.f);
    EXPECT_EQ(view["Mana"].get<float>(), 14.f);
    EXPECT_EQ(view["RequiredExp"], 800);
    EXPECT_EQ(view["RemainingSkillPoints"], 2);
    EXPECT_EQ(view["SlotList"]["8"]["SoltName"], "戒指");
    EXPECT_EQ(view["SkillList"].size(), 12u);
    EXPECT_EQ(view["levelUpExpRequirements"].size(), 50u);
    EXPECT_EQ(view["PlayerOtherInfo"]["TrialTowerTimes"], 3);
    // Searching the dumped text covers every nested field at once, so kKeyHex cannot slip into the
    // view at a deeper level.
    EXPECT_THAT(view.dump(), ::testing::Not(::testing::HasSubstr(kKeyHex)));

    // Items travel as their save-file JSON text, identifiers as their text.
    Call("PlayerData", "AddBackpackManager",
         {Json(R"({"$type":"Helmet, Gloomhold","itemId":"0a000000-0000-4000-8000-00000000005a",)"
               R"("itemName":"盔","itemLevel":3,"ArmorMinDefense":6})")});
    // The equip operation takes its item from the panel's list, so the backpack has to be opened
    // first.
    Call("GlobalData", "SetCurrentItem", {Json("0")});
    EXPECT_EQ(View("GlobalData")["PanelType"], "0");
    Call("PlayerData", "UpdateEquipment",
         {Json("0a000000-0000-4000-8000-00000000005a"), Json("1"), Json("-1")});
    // The call gave "-1", which names no slot; the helmet's class sent it to "2".
    EXPECT_EQ(View("PlayerData")["EquippedItems"]["2"]["itemName"], "盔");
    EXPECT_EQ(View("PlayerData")["PlayerDetails"]["EqutArmorClass"], 6.0f);
    EXPECT_EQ(
        Call(
            "PlayerData", "AddWarehousesItem",
            {Json(
                R"({"$type":"Potion, Gloomhold","itemId":"0b000000-0000-4000-8000-00000000005a","itemNum":4})")}),
        true);
    EXPECT_EQ(View("PlayerData")["Warehouses"]["0"]["itemNum"], 4);
    // Nothing is saved under 7 in this test, and both records answer with the same fixed time
    // instead of failing.
    EXPECT_EQ(Call("PlayerData", "GetSaveTime", {7}), "1900-01-01 00:00:00");
    EXPECT_EQ(Call("PlayerSaveData", "GetSaveTime", {7}), "1900-01-01 00:00:00");

    // The save record's load returns the document; the slot's file holds the helmet.
    const Json loaded = Call("PlayerSaveData", "LoadDataFromStorage");
    // No step above asks for a save, so the helmet is in the file only because the operations
    // write it themselves.
    EXPECT_EQ(loaded["EquippedItems"]["2"]["itemName"], "盔");
}

TEST_F(PlayerConsoleTest, BadArgumentsFailWithAMessage) {
    NewHero(1);
    EXPECT_THROW(Call("PlayerData", "AddBackpackManager", {Json("not json")}), engine::DataError);
    // Well-formed JSON with an unknown $type has to fail with the same error type as text that is
    // not JSON at all.
    EXPECT_THROW(Call("PlayerData", "AddBackpackManager", {Json(R"({"$type":"Foo"})")}), engine::DataError);
    EXPECT_THROW(Call("PlayerData", "UpdateEquipment", {Json("not-a-guid"), Json("1"), Json("-1")}),
                 std::exception);
    // The refused additions must leave no trace: an item has to be read completely before the
    // backpack changes.
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
}

}  // namespace
