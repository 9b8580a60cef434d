// The mouse on every screen: the first byte picks a screen (reached as a player reaches it, with a new
// hero in slot 1), the rest is a stream of pointer events (down, move, up, click, the wheel) at canvas
// points, with frames between them. Nothing may crash, the engine may catch no error in the game's
// code, and after every event the hero's belongings must hold together: coins never below zero, no
// item in two places (backpack, warehouse, equipped) or twice in one, the warehouse within its size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "Engine/CanvasGeometry.h"
#include "Engine/Controls.h"
#include "Engine/Errors.h"
#include "Engine/GameLoop.h"
#include "Engine/Log.h"
#include "Engine/PointerInput.h"
#include "FuzzWorld.h"
#include "Game/PlayerData.h"
#include "Host/Console.h"
#include "Model/Item.h"

namespace {

using GlobalClass::PlayerData;

// How a player reaches each screen from the start screen. The merchant's screen is opened as the main
// screen's character button opens it, the character chosen first.
constexpr const char* kWaysIn[] = {
    "wait 1",
    "wait 1\npress @SlotButton0\nframes 1",
    "wait 1\npress @SlotButton0\nframes 1\npress @Nav4\nframes 1",
    "wait 1\npress @SlotButton0\nframes 1\npress @Nav5\nframes 1",
    "wait 1\npress @SlotButton0\nframes 1\npress @Nav6\nframes 1",
    "wait 1\npress @SlotButton0\nframes 1\npress @Nav7\nframes 1",
    "wait 1\npress @SlotButton0\nframes 1\ncall PlayerData.GainCoins 100000\n"
    "call FunctionalNpcData.FilteredNpccreate 1\nset GlobalData.NpcIndex 1\ncall SceneChange.SenceChange "
    "8\nframes 1",
    "wait 1\npress @SlotButton0\nframes 1\npress MainScene.mapButtons[1]\npress MainScene.monsterButtons[1]\n"
    "press @ActionButton\nframes 1",
    "wait 1\npress @SlotButton0\nframes 1\npress MainScene.mapButtons[1]\npress MainScene.monsterButtons[1]\n"
    "press @ActionButton\nframes 1\npress @AutoButton\nwait 6",
};

float HeadlessContentHeight(const engine::ScrollView& view) {
    return engine::ContentHeight(view, [](const engine::Label& label) { return label.GetRect().h; });
}

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "pointer: %s\n", what.c_str());
    std::abort();
}

void CheckBelongings(const char* after) {
    if (PlayerData::Coins() < 0) Fault(std::string("coins below zero after ") + after);
    std::set<const Item*> seen;
    const auto place = [&](const Item* item, const char* where) {
        if (item && !seen.insert(item).second)
            Fault(std::string("an item is held twice (once in the ") + where + ") after " + after);
    };
    for (const auto& entry : PlayerData::BackpackManager())
        place(entry.value.get(), "backpack");
    for (const auto& entry : PlayerData::Warehouses())
        place(entry.value.get(), "warehouse");
    for (const auto& entry : PlayerData::EquippedItems())
        place(entry.value.get(), "equipment");
    if (PlayerData::Warehouses().Size() > PlayerData::kWarehouseEntries)
        Fault(std::string("the warehouse holds more than it can after ") + after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::StopEcho();
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    fuzzworld::GameWorld game;
    engine::GameLoop& loop = game.Loop();
    {
        host::Console console(loop, 60);
        const std::string_view way = kWaysIn[data[0] % std::size(kWaysIn)];
        for (std::size_t from = 0; from <= way.size();) {
            const std::size_t end = std::min(way.find('\n', from), way.size());
            console.Execute(way.substr(from, end - from));
            from = end + 1;
        }
    }
    engine::PointerInput pointer(
        [](const engine::ScrollView& view) {
            const engine::Scrollbar* bar = view.GetScrollbar();
            return engine::ScrollShift(bar ? bar->Value() : 1, HeadlessContentHeight(view), view.GetRect().h);
        },
        HeadlessContentHeight);
    // Events of four bytes: what, x and y (each a byte, over the canvas and a little beyond), a
    // parameter (wheel notches, frames after the event).
    constexpr const char* kEvents[] = {"down", "move", "up", "click", "wheel"};
    const std::uint64_t caughtBefore = engine::CallbackErrorCount();
    for (std::size_t at = 1; at + 4 <= size; at += 4) {
        const int what = data[at] % 5;
        const float x = static_cast<float>(data[at + 1]) * 3.0f - 20;
        const float y = static_cast<float>(data[at + 2]) * 5.2f - 20;
        const int parameter = data[at + 3];
        if (!loop.CurrentScene()) break;
        switch (what) {
            case 0:
                pointer.Down(loop, x, y);
                break;
            case 1:
                pointer.Move(loop, x, y);
                break;
            case 2:
                pointer.Up(loop, x, y);
                break;
            case 3:
                pointer.Click(loop, x, y);
                break;
            default:
                pointer.Wheel(loop, x, y, static_cast<float>(parameter - 128) / 16);
                break;
        }
        for (int frame = 0; frame < (parameter & 15); ++frame)
            loop.RunFrame(1.0 / 60);
        loop.ApplyPendingScene();
        if (engine::CallbackErrorCount() != caughtBefore)
            Fault(std::string("the engine caught an error after a ") + kEvents[what] + ": " +
                  engine::LastCallbackError());
        CheckBelongings(kEvents[what]);
    }
    return 0;
}
