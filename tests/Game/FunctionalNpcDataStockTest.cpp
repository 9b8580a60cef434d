// The merchants' stock: made at the first use from the hero's level, renumbered after a purchase,
// looked at once a minute between frames (the first look at once) and replaced whole thirty minutes
// after it was made, and reachable from the console.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Records.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/LootWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"

namespace {

using engine::Json;
using GlobalClass::FunctionalNpcData;
using GlobalClass::PlayerData;
using namespace std::chrono_literals;

class ShopStockTest : public loottest::ShopWorld {};

std::vector<std::string> KeysUpTo(std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i)
        keys.push_back(std::to_string(i));
    return keys;
}

std::vector<const Item*> Records(const engine::OrderedMap<ItemPtr>& items) {
    std::vector<const Item*> records;
    for (const auto& e : items)
        records.push_back(e.value.get());
    return records;
}

std::shared_ptr<Ring> RingNo(int n) {
    auto ring = std::make_shared<Ring>();
    ring->itemId.bytes[0] = static_cast<std::uint8_t>(n + 1);
    ring->itemId.bytes[15] = 0x33;
    ring->itemName = "戒指" + std::to_string(n);
    ring->itemLevel = 1;
    return ring;
}

TEST_F(ShopStockTest, TheFirstUseMakesAStockOfTheHerosLevel) {
    NewHero();
    RaiseHeroTo(5);
    const platform::DateTime madeAt = now_;
    const engine::OrderedMap<ItemPtr>& stock = FunctionalNpcData::GetAvailableItems();
    // The two level-5 potions share a stack; the other 18 places are equipment of level 5.
    ASSERT_EQ(stock.Keys(), KeysUpTo(19));
    const auto* potion = dynamic_cast<const Potion*>(stock.At("0").get());
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->itemNum, 1);
    for (const auto& e : stock)
        EXPECT_EQ(e.value->itemLevel, 5) << e.key;
    EXPECT_EQ(&FunctionalNpcData::availableItems(), &stock);
    EXPECT_EQ(FunctionalNpcData::nextRefreshTime(), madeAt.AddMinutes(30));
    EXPECT_EQ(FunctionalNpcData::GetTimeUntilNextRefresh(), 30min);
    Advance(90);
    EXPECT_EQ(FunctionalNpcData::GetTimeUntilNextRefresh(), 28min + 30s);
}

TEST_F(ShopStockTest, TheFrameTickNeitherBuildsNorFillsTheStockBeforeItsFirstUse) {
    // The engine ticks from the first frame on, long before a hero is loaded; a stock made then would
    // hold the empty hero's level-0 nothing for half an hour.
    EXPECT_FALSE(FunctionalNpcData::Tick());
    NewHero();
    RaiseHeroTo(5);
    EXPECT_FALSE(FunctionalNpcData::Tick());
    EXPECT_EQ(FunctionalNpcData::GetAvailableItems().Size(), 19u);
    EXPECT_TRUE(FunctionalNpcData::Tick());
}

TEST_F(ShopStockTest, TheFirstCheckComesAtOnceThenOneAMinute) {
    NewHero();
    FunctionalNpcData::GetAvailableItems();
    EXPECT_TRUE(FunctionalNpcData::Tick());
    EXPECT_FALSE(FunctionalNpcData::Tick());
    struct Step {
        double seconds;
        bool check;
    };
    for (const Step& step : {
             Step{59.5, false}, Step{0.5, true},                // one minute after the first
             Step{30, false}, Step{30, true}, Step{600, true},  // a long pause makes one check, not ten
             Step{0, false}, Step{30, false}, Step{30, true},   // still on the minute grid of the first check
         }) {
        Advance(step.seconds);
        SCOPED_TRACE(now_.ToIso8601());
        EXPECT_EQ(FunctionalNpcData::Tick(), step.check);
    }
    EXPECT_EQ(FunctionalNpcData::RefreshTimer().period, 1min);
}

// The headless host's clock counts a loop's frames from a base time: the frame tick asks it every
// frame, and the checks still fall on the first one's minute grid, the stock replaced at thirty.
TEST_F(ShopStockTest, OnAClockCountingFramesTheChecksComeOnTheMinuteGrid) {
    NewHero();
    double elapsed = 0;
    platform::Clock::SetSource(now_, &elapsed);
    const std::vector<const Item*> first = Records(FunctionalNpcData::GetAvailableItems());
    std::vector<int> checks;
    constexpr int kFrames = 31 * 60 * 60;
    for (int frame = 0; frame <= kFrames; ++frame) {
        elapsed += frame == 0 ? 0 : 1.0 / 60;
        if (FunctionalNpcData::Tick()) checks.push_back(frame);
        if (frame == 30 * 60 * 60 - 1) {
            ASSERT_EQ(Records(FunctionalNpcData::GetAvailableItems()), first);
        }
    }
    std::vector<int> minutes;
    for (int minute = 0; minute <= 31; ++minute)
        minutes.push_back(minute * 60 * 60);
    EXPECT_EQ(checks, minutes);
    EXPECT_NE(Records(FunctionalNpcData::GetAvailableItems()), first);
    EXPECT_EQ(FunctionalNpcData::nextRefreshTime(), now_.AddMinutes(60));
}

TEST_F(ShopStockTest, TheStockIsReplacedWholeThirtyMinutesAfterItWasMadeAndNotBefore) {
    NewHero();
    const std::vector<const Item*> first = Records(FunctionalNpcData::GetAvailableItems());
    ASSERT_EQ(first.size(), 20u);
    // The replacement takes the hero's level at that moment.
    RaiseHeroTo(5);
    const platform::DateTime madeAt = now_;
    EXPECT_TRUE(FunctionalNpcData::Tick());
    for (int minute = 1; minute < 30; ++minute) {
        Advance(60);
        ASSERT_TRUE(FunctionalNpcData::Tick());
        ASSERT_EQ(Records(FunctionalNpcData::GetAvailableItems()), first) << "minute " << minute;
    }
    Advance(59);
    EXPECT_FALSE(FunctionalNpcData::Tick());
    EXPECT_EQ(Records(FunctionalNpcData::GetAvailableItems()), first);

    Advance(1);  // thirty minutes after the stock was made
    EXPECT_TRUE(FunctionalNpcData::Tick());
    const engine::OrderedMap<ItemPtr>& stock = FunctionalNpcData::GetAvailableItems();
    ASSERT_EQ(stock.Keys(), KeysUpTo(19));
    const std::set<const Item*> old(first.begin(), first.end());
    for (const auto& e : stock) {
        EXPECT_FALSE(old.contains(e.value.get())) << e.key;
        EXPECT_EQ(e.value->itemLevel, 5) << e.key;
    }
    EXPECT_EQ(FunctionalNpcData::nextRefreshTime(), madeAt.AddMinutes(60));
    EXPECT_EQ(FunctionalNpcData::GetTimeUntilNextRefresh(), 30min);
}

TEST_F(ShopStockTest, RenumberingFollowsTheKeysNumbersAndDropsEmptyEntries) {
    engine::OrderedMap<ItemPtr>& stock = FunctionalNpcData::availableItems();
    stock.Clear();
    // Twelve items whose keys, in insertion order, are not in numeric order; "7" holds nothing.
    for (int n : {10, 2, 0, 11, 1, 9, 3, 4, 5, 6, 8})
        stock.Add(std::to_string(n), RingNo(n));
    stock.Add("7", nullptr);
    FunctionalNpcData::RefreshShopItem();
    ASSERT_EQ(stock.Keys(), KeysUpTo(11));
    std::vector<std::string> names;
    for (const auto& e : stock)
        names.push_back(*e.value->itemName);
    EXPECT_EQ(names, (std::vector<std::string>{"戒指0", "戒指1", "戒指2", "戒指3", "戒指4", "戒指5", "戒指6",
                                               "戒指8", "戒指9", "戒指10", "戒指11"}));

    // A key that is no number (only a hand-made stock has one) goes after the numbered entries.
    stock.Add("x", RingNo(40));
    stock.Add("0a", RingNo(41));
    FunctionalNpcData::RefreshShopItem();
    ASSERT_EQ(stock.Keys(), KeysUpTo(13));
    EXPECT_EQ(*stock.At("11")->itemName, "戒指40");
    EXPECT_EQ(*stock.At("12")->itemName, "戒指41");
}

TEST_F(ShopStockTest, RemovingAnItemRebuildsTheStockFromTheShopsList) {
    engine::OrderedMap<ItemPtr>& stock = FunctionalNpcData::availableItems();
    stock.Clear();
    for (int n = 0; n < 5; ++n)
        stock.Add(std::to_string(n), RingNo(n));
    GlobalData::SetCurrentItem("2");
    ASSERT_EQ(GlobalData::CurrentItem().Size(), 5u);
    const platform::Guid taken = stock.At("1")->itemId;

    FunctionalNpcData::RemoveShopItem(taken);
    ASSERT_EQ(stock.Keys(), KeysUpTo(4));
    std::vector<std::string> names;
    for (const auto& e : stock)
        names.push_back(*e.value->itemName);
    EXPECT_EQ(names, (std::vector<std::string>{"戒指0", "戒指2", "戒指3", "戒指4"}));
    // The records are the shop list's own, not copies.
    EXPECT_EQ(stock.At("0"), GlobalData::CurrentItem().At("0"));

    // An id the list does not hold leaves the list's items, renumbered.
    GlobalData::SetCurrentItem("2");
    FunctionalNpcData::RemoveShopItem(taken);
    EXPECT_EQ(stock.Keys(), KeysUpTo(4));
}

TEST_F(ShopStockTest, TheConsoleReachesTheStock) {
    NewHero();
    FunctionalNpcData::RegisterConsole();
    const engine::RecordInfo* info = engine::RecordRegistry::Global().Find("FunctionalNpcData");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FindOperation("GetTimeUntilNextRefresh")->CallJson(nullptr, {}), Json(1800.0));
    const Json stock = info->FindOperation("GetAvailableItems")->CallJson(nullptr, {});
    ASSERT_EQ(stock.size(), 20u);
    EXPECT_TRUE(stock.contains("19"));
    EXPECT_TRUE(stock["0"].contains("$type"));

    GlobalData::SetCurrentItem("2");
    info->FindOperation("RemoveShopItem")->CallJson(nullptr, {stock["5"]["itemId"]});
    info->FindOperation("RefreshShopItem")->CallJson(nullptr, {});
    const Json view = info->view();
    EXPECT_EQ(view["availableItems"].size(), 19u);
    EXPECT_EQ(view["availableItems"]["5"]["itemId"], stock["6"]["itemId"]);
    EXPECT_EQ(view["nextRefreshTime"], now_.AddMinutes(30).ToIso8601());
    EXPECT_EQ(view["NpcList"].size(), 19u);
}

}  // namespace
