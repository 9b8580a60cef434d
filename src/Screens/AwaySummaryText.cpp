/*
 * Turns the record of a replayed absence into the title and body of a result panel, as text with
 * colour tags. The body is built from top to bottom, and two early returns cut it short: a failed
 * replay ends after its red notice, and a haul without items ends after the coins. Nothing is
 * stored between calls, but the waiting attribute points are asked of the game and not taken from
 * the summary.
 */
#include "Screens/AwaySummaryText.h"

#include <string_view>

#include "Engine/Text.h"
#include "Game/AwayProgress.h"
#include "Game/HeroProgress.h"
#include "Game/ItemShow.h"

namespace screens {

using GlobalClass::AwayProgress;
using GlobalClass::AwaySummary;

namespace {

// The closing tag repeats the colour name, so both tags must be built from the same argument.
void AppendColoured(std::string& out, std::string_view colour, std::string_view text) {
    out.append("<color=").append(colour).append(">").append(text);
    out.append("</color=").append(colour).append(">");
}

// Potions (-1) have no grade and show in white, like their names in the lists.
std::string_view GradeName(int grade) {
    switch (grade) {
        case -1:
            return "药水";
        case 0:
            return "灰色";
        case 1:
            return "白色";
        case 2:
            return "蓝色";
        case 3:
            return "橙色";
        default:
            return "其他";
    }
}

}  // namespace

RunResultText DescribeAwaySummary(const AwaySummary& summary) {
    RunResultText text;
    AppendColoured(text.title, "orange", "离线期间");
    std::string& body = text.body;
    const std::string away = AwayProgress::DurationText(summary.secondsAway);
    const std::string played = AwayProgress::DurationText(summary.secondsPlayed);
    // A failed replay shows none of the counts below, only the time away and the notice.
    if (summary.failed) {
        body = engine::Format("离开 {0}。\n", away);
        AppendColoured(body, "red", "离线期间的探索未能回放（详见日志），英雄仍是离开时的样子。");
        body.append("\n");
        return text;
    }
    // Away 10 hours with 8 played names both times; equal times give the second wording.
    body = summary.secondsAway > summary.secondsPlayed
               ? engine::Format("离开 {0}，回放了最多的 {1}。\n", away, played)
               : engine::Format("离开 {0}，全部回放。\n", away);
    body.append(engine::Format("探索：胜利 {0} 次，失败 {1} 次", summary.runsWon, summary.runsLost));
    if (summary.towerRuns > 0) body.append(engine::Format("，无尽之塔 {0} 次", summary.towerRuns));
    body.append("\n");
    // The player should know why the hero stood still for the rest of the time.
    if (summary.stopped) {
        AppendColoured(body, "red",
                       engine::Format("{0}（离开 {1} 后）", *summary.stopped,
                                      AwayProgress::DurationText(summary.stoppedAfter)));
        body.append("\n");
    }
    body.append(engine::Format("经验 +{0}\n", summary.experience));
    if (summary.levelAfter > summary.levelBefore) {
        AppendColoured(body, "orange",
                       engine::Format("升级！等级 {0} → {1}", summary.levelBefore, summary.levelAfter));
        body.append("\n");
        // Asked only after a level gain, so points left from earlier do not show by themselves.
        if (const int waiting = GlobalClass::AttributePointsWaiting(); waiting > 0)
            body.append(engine::Format("可领取属性点 {0}：在角色界面按“重置属性点”领取\n", waiting));
    }
    body.append(engine::Format("金币 +{0}\n", summary.coins));
    // The total is needed before the list, since it stands in the heading and decides whether
    // there is a list.
    int items = 0;
    for (const auto& [grade, count] : summary.lootByGrade)
        items += count;
    if (items == 0) {
        body.append("获得物品：无\n");
        return text;
    }
    body.append(engine::Format("获得物品 {0} 件：", items));
    bool first = true;
    for (const auto& [grade, count] : summary.lootByGrade) {
        if (!first) body.append("、");
        first = false;
        // Negative grades get their colour here and never reach GradeColor. Grade 2 with count 3
        // reads "蓝色 3".
        const std::string_view colour = grade < 0 ? "white" : ItemShow::GradeColor(grade);
        AppendColoured(body, colour, engine::Format("{0} {1}", GradeName(grade), count));
    }
    body.append("\n");
    return text;
}

}  // namespace screens
