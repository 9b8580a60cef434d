// The trail of the bot's last console lines, shown with a breach: each line with the frame it ran
// before, the newest last, the oldest dropped beyond the number kept.
#include <gtest/gtest.h>

#include "Sim/SimActions.h"

namespace {

TEST(SimActionTrail, KeepsTheLastLinesWithTheirFramesOldestFirst) {
    sim::ActionTrail trail(3);
    EXPECT_TRUE(trail.Lines().empty());
    trail.Add(7, "press @Nav5");
    trail.Add(8, "press @BackpackList[2]");
    EXPECT_EQ(trail.Lines(),
              (std::vector<std::string>{"[frame 7] press @Nav5", "[frame 8] press @BackpackList[2]"}));
    trail.Add(9, "press @SellButton");
    trail.Add(12, "press @BackButton");
    EXPECT_EQ(trail.Lines(),
              (std::vector<std::string>{"[frame 8] press @BackpackList[2]", "[frame 9] press @SellButton",
                                        "[frame 12] press @BackButton"}));
}

}  // namespace
