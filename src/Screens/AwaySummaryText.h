#pragma once
// The "离线期间" summary the main screen's result panel shows once after a start that played the
// hero's time away (Game/AwayProgress.h): how long the player was gone and how much of it was
// played, the runs won and lost, the experience and levels, the coins and the items by grade.
#include "Screens/RunResultPanel.h"

namespace GlobalClass {
struct AwaySummary;
}

namespace screens {

RunResultText DescribeAwaySummary(const GlobalClass::AwaySummary& summary);

}  // namespace screens
