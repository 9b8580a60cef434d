/*
 * Builds the rich text for a finished run and shows it over the main screen, or shows the summary
 * of the time away instead. Start() chooses: a pending away summary comes first, then a pending
 * run payout, and with neither the panel is hidden. A payout goes through DescribeRunResult(),
 * which only reads it. A press and the countdown both end in Dismiss(), which drops both pending
 * records and hides the panel.
 */
#include "Screens/RunResultPanel.h"

#include <algorithm>
#include <string_view>

#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/Text.h"
#include "Game/AwayProgress.h"
#include "Game/GlobalData.h"
#include "Game/MapData.h"
#include "Game/RunResult.h"
#include "Screens/AwaySummaryText.h"
#include "Screens/ScreenWrites.h"

namespace screens {

using GlobalClass::MapData;
using GlobalClass::RunPayout;
using GlobalClass::RunResult;

namespace {

// A tower run can drop a hundred items; past these the panel only counts the rest.
constexpr std::size_t kMostLootShown = 10;
// Both the total shown after the floors passed and the bound for the "all passed" title: 50 or
// more floors earn it, 49 do not.
constexpr int kTowerFloors = 50;

constexpr std::string_view kHintByHand = "点击任意处继续";

// The closing tag carries the colour as well: "red" and "失败" append <color=red>失败</color=red>.
void AppendColoured(std::string& out, std::string_view colour, std::string_view text) {
    out.append("<color=").append(colour).append(">").append(text);
    out.append("</color=").append(colour).append(">");
}

// The area's name is that of its safe map, as the teleporter lists it.
std::string AreaName(int area) {
    // The first safe map (type "0") of the area wins. An area without one falls back to its
    // number, so area 7 reads "区域7".
    for (const GlobalClass::Map& map : MapData::MapList())
        if (map.Area == area && map.MapType == "0") return map.MapName;
    return engine::Format("区域{0}", area);
}

}  // namespace

// The endings differ only in their opening: Won and Tower go on to the shared list of gains, while
// Lost returns early, so no amount from the payout is shown for it.
RunResultText DescribeRunResult(const RunPayout& payout) {
    RunResultText text;
    switch (payout.ending) {
        case RunPayout::Ending::Won:
            AppendColoured(text.title, "orange", "胜利");
            break;
        case RunPayout::Ending::Lost:
            AppendColoured(text.title, "red", "失败");
            text.body = "本次探索的经验、金币和掉落全部失去。\n";
            return text;
        case RunPayout::Ending::Tower:
            AppendColoured(text.title, "orange",
                           payout.towerFloors >= kTowerFloors ? "无尽之塔 全部通过" : "无尽之塔");
            text.body = engine::Format("通过层数：{0}/{1}\n", payout.towerFloors, kTowerFloors);
            break;
    }
    std::string& body = text.body;
    body.append(engine::Format("经验 +{0}\n", payout.experience));
    // Going from level 3 to 5 gives one line, "3 → 5". The waiting points are mentioned only
    // together with a level-up, and only when there are some.
    if (payout.levelAfter > payout.levelBefore) {
        AppendColoured(body, "orange",
                       engine::Format("升级！等级 {0} → {1}", payout.levelBefore, payout.levelAfter));
        body.append("\n");
        // A level-up grants no point by itself: a reset hands back 5 for each level.
        if (payout.pointsWaiting > 0)
            body.append(
                engine::Format("可领取属性点 {0}：在角色界面按“重置属性点”领取\n", payout.pointsWaiting));
    }
    body.append(engine::Format("金币 +{0}\n", payout.coins));
    if (payout.loot.empty()) {
        body.append("掉落：无\n");
    } else {
        body.append(engine::Format("掉落 {0} 件：\n", static_cast<int>(payout.loot.size())));
        // One item a line: an affixed name holds spaces, and wrapping would cut it in two.
        const std::size_t shown = std::min(payout.loot.size(), kMostLootShown);
        for (std::size_t i = 0; i < shown; ++i) {
            body.append("  ");
            AppendColoured(body, payout.loot[i].colour, payout.loot[i].name);
            body.append("\n");
        }
        // With 13 items, ten are named and this line counts the other 3; with ten or fewer it is
        // left out.
        if (payout.loot.size() > shown)
            body.append(engine::Format("  ……另有 {0} 件\n", static_cast<int>(payout.loot.size() - shown)));
    }
    if (payout.bossBeaten) {
        AppendColoured(body, "red", "击败首领！");
        body.append("\n");
    }
    // Area 0 stands for no area opened, so the line is skipped.
    if (const int area = RunResult::AreaOpened(payout); area != 0) {
        AppendColoured(body, "green", engine::Format("新区域开放：{0}，可找传送师前往", AreaName(area)));
        body.append("\n");
    }
    return text;
}

// ---- engine callbacks ----------------------------------------------------------------------

void RunResultPanel::Start() {
    // Back from the time away: its summary waits for the player, who has only just come back.
    if (const auto& away = GlobalClass::AwayProgress::Pending()) {
        // Returns before the countdown can be started, so this summary stays until a press.
        RunResultText text = DescribeAwaySummary(*away);
        resultTitle->SetText(std::move(text.title));
        resultBody->SetText(std::move(text.body));
        SetTextIfChanged(resultHint, kHintByHand);
        resultPanel->Show();
        return;
    }
    const auto& pending = RunResult::Pending();
    if (!pending) {
        resultPanel->Hide();
        return;
    }
    RunResultText text = DescribeRunResult(*pending);
    resultTitle->SetText(std::move(text.title));
    resultBody->SetText(std::move(text.body));
    SetTextIfChanged(resultHint, kHintByHand);
    resultPanel->Show();
    // With automatic fighting the player may not be watching: the panel makes way by itself.
    if (pending->automatic || GlobalData::GlobalAutoSwitch()) autoClose_ = StartRoutine(CloseByItself());
}

// ---- operations ----------------------------------------------------------------------------

void RunResultPanel::Close() {
    // Stopped first, or a countdown still running would go on rewriting the hint of a hidden panel
    // and dismiss a second time. Without automatic fighting the handle was never given a routine.
    autoClose_.Stop();
    Dismiss();
}

// Kept apart from Close() so that the countdown can finish through it without stopping the very
// routine it runs in.
void RunResultPanel::Dismiss() {
    GlobalClass::AwayProgress::Dismiss();
    RunResult::Dismiss();
    resultPanel->Hide();
}

engine::Routine RunResultPanel::CloseByItself() {
    // The hint counts 5, 4, 3, 2, 1 with a one-second wait after each, so the panel closes about
    // five seconds after Start(). A press before that ends the routine through Close().
    for (int left = kAutoCloseSeconds; left > 0; --left) {
        SetTextIfChanged(resultHint, engine::Format("{0} 秒后自动关闭，点击任意处继续", left));
        co_await engine::Wait(1.0f);
    }
    Dismiss();
}

void RunResultPanel::Register() {
    // Start() reads both records, so their console entries are registered along with the panel.
    // Only the hint may be absent from a layout: its writes skip null, while the panel, title and
    // body are used unchecked.
    RunResult::RegisterConsole();
    GlobalClass::AwayProgress::RegisterConsole();
    engine::BehaviourRegistry::Global()
        .Add<RunResultPanel>("RunResultPanel")
        .Field("resultPanel", &RunResultPanel::resultPanel)
        .Field("resultTitle", &RunResultPanel::resultTitle)
        .Field("resultBody", &RunResultPanel::resultBody)
        .Field("resultHint", &RunResultPanel::resultHint, /*required=*/false)
        .Field("resultClose", &RunResultPanel::resultClose)
        .Op("Close", &RunResultPanel::Close);
}

}  // namespace screens
