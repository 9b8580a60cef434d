#pragma once
// What the simulator's bot can do, each as a player does it: presses of the screens' controls by
// name, run as lines of the same host::Console the headless driver uses, so an action can do nothing a
// script could not. Screens open as a player opens them (a press, then a frame for the screen's
// set-up); the frames pass through the hero's own frame step, so they count as game time. The console
// lives only while its lines run: it records the log, which the fight writes to every frame. The
// last lines run are kept, so a breach can show what led to it (and be pasted into a script).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Host/Console.h"
#include "Platform/Guid.h"

namespace engine {
class GameLoop;
}  // namespace engine

namespace sim {

// The last console lines an action layer ran, each with the frame it ran before.
class ActionTrail {
public:
    explicit ActionTrail(std::size_t keep = 24) : keep_(keep) {}
    void Add(std::uint64_t frame, std::string line);
    std::vector<std::string> Lines() const;

private:
    // Written out only when asked for (a breach), not at every line run.
    struct Line {
        std::uint64_t frame;
        std::string text;
    };
    std::size_t keep_;
    std::deque<Line> lines_;
};

enum class Attribute { Strength, Dexterity, Vitality, Energy };

class SimActions {
public:
    // `frame` runs one frame of the hero's game. The actions act in no game until one is started.
    SimActions(const std::uint64_t& frameCount, ActionTrail& trail, std::function<void()> frame)
        : frameCount_(frameCount), trail_(trail), frame_(std::move(frame)) {}

    // The game the actions act in from now on: a player's day of play starts the game anew.
    void Attach(engine::GameLoop& loop) { loop_ = &loop; }

    // The save-slot screen: a slot (a new hero is made, saved and read back), on to the main screen.
    void ChooseSlot(int slot);
    // The settings screen's standing automatic-fight choice.
    void SetAutoFight(bool on);
    // The character screen's area buttons, which take the hero to the area's main screen.
    void ChooseArea(int area);
    // The main screen: a map of the current area by position (a monster map lists its groups), a
    // group or character by position, and the action button.
    void ChooseMap(int mapIndex);
    void ChooseGroup(int groupIndex);
    void StartRun();
    // The trial tower's character on the safe map of area 1, then the action button.
    void EnterTower(int towerIndex);
    // The item screen: open it, act on an entry of the backpack, back to the main screen.
    void OpenItems();
    void Equip(const platform::Guid& item);
    void Sell(const platform::Guid& item);
    // The NPC screen of the safe map's character at `npcIndex`: the merchant's stock, the warehouse.
    void OpenCharacter(int npcIndex);
    void Buy(const platform::Guid& item);
    void StoreInWarehouse(const platform::Guid& item);
    // The character screen's attribute buttons, and its reset, which hands back every point earned.
    void OpenCharacterSheet();
    void ResetAttributes();
    void SpendAttribute(Attribute attribute);
    // The skill screen: a skill by its position, raised or made usable.
    void OpenSkills();
    void RaiseSkill(int position);
    void MakeSkillUsable(int position);
    // The open screen's back button, to the main screen.
    void Back();
    // The screen between fights: the automatic-fight button.
    void ToggleAutoFight();

    // How often each action was taken, by its name.
    const std::map<std::string, long long>& Counts() const { return counts_; }

    // Runs one console line, kept in the trail. Throws host::ConsoleFailure as the console does.
    std::string Run(const std::string& line);

private:
    // A press, then a frame: a player presses at most once a frame, and the screens redraw in their
    // frame step what the next press may depend on (the action button's state, say).
    void Press(const std::string& control) {
        Run("press " + control);
        frame_();
    }
    // Presses the entry of the item panel's list that shows `item`.
    void PressEntry(const platform::Guid& item);
    // A frame for a screen just opened to make its set-up.
    void Settle() { frame_(); }

    engine::GameLoop* loop_ = nullptr;
    const std::uint64_t& frameCount_;
    ActionTrail& trail_;
    std::function<void()> frame_;
    std::map<std::string, long long> counts_;
};

}  // namespace sim
