// The merchants' next restock counts from the check that made the last one: after the game stood
// still for hours (in the background, the machine asleep) one restock comes, and the next one only a
// full thirty minutes after it.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Game/FunctionalNpcData.h"
#include "Game/LootWorld.h"

namespace {

using GlobalClass::FunctionalNpcData;
using namespace std::chrono_literals;

class ShopRestockAfterPauseTest : public loottest::ShopWorld {
protected:
    static std::vector<const Item*> Stock() {
        std::vector<const Item*> records;
        for (const auto& e : FunctionalNpcData::GetAvailableItems())
            records.push_back(e.value.get());
        return records;
    }
};

TEST_F(ShopRestockAfterPauseTest, ALongPauseBringsOneRestockAndTheNextComesThirtyMinutesAfterIt) {
    NewHero();
    const std::vector<const Item*> first = Stock();
    ASSERT_TRUE(FunctionalNpcData::Tick());

    Advance(2 * 60 * 60);  // four restocks were due while the game stood still
    const platform::DateTime woken = now_;
    ASSERT_TRUE(FunctionalNpcData::Tick());
    const std::vector<const Item*> restocked = Stock();
    EXPECT_NE(restocked, first);
    EXPECT_EQ(FunctionalNpcData::nextRefreshTime(), woken.AddMinutes(30));
    EXPECT_EQ(FunctionalNpcData::GetTimeUntilNextRefresh(), 30min);

    int replaced = 0;
    std::vector<const Item*> shown = restocked;
    for (int minute = 1; minute <= 30; ++minute) {
        Advance(60);
        ASSERT_TRUE(FunctionalNpcData::Tick()) << "the check of minute " << minute;
        if (Stock() != shown) {
            ++replaced;
            shown = Stock();
            EXPECT_EQ(minute, 30) << "replaced before its thirty minutes were up";
        }
    }
    EXPECT_EQ(replaced, 1) << "once, thirty minutes after the restock on waking";
    EXPECT_EQ(FunctionalNpcData::nextRefreshTime(), woken.AddMinutes(60));
}

}  // namespace
