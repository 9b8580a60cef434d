#pragma once
// What the simulator's bot can do, each as a player does it: every action is a few lines of the
// debug console (presses of the screens' controls, public operations of the records), run through
// the same Console the headless driver uses, so an action can do nothing a script could not. The
// console lives only while its lines run: it records the log, which the fight writes to every frame.
// The last lines run are kept, so a breach can show what led to it (and be pasted into a script).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "App/Console.h"
#include "Platform/Guid.h"

namespace app::sim {

// The last console lines an action layer ran, each with the frame it ran before.
class ActionTrail {
public:
    explicit ActionTrail(std::size_t keep = 24) : keep_(keep) {}
    void Add(std::uint64_t frame, std::string line);
    std::vector<std::string> Lines() const;

private:
    std::size_t keep_;
    std::deque<std::string> lines_;
};

enum class Attribute { Strength, Dexterity, Vitality, Energy };

class SimActions {
public:
    SimActions(engine::GameLoop& loop, const std::uint64_t& frame, ActionTrail& trail)
        : loop_(loop), frame_(frame), trail_(trail) {}

    // The save-slot screen: choose a slot (a new hero is made, saved and read back), on to the main
    // screen.
    void ChooseSlot(int slot);
    // The standing automatic-fight choice (settings screen) and this run's.
    void SetAutoFight(bool on);
    // The character screen's area buttons.
    void ChooseArea(int area);
    // The main screen: a map of the current area by position (a monster map lists its groups), a
    // group by position, and the action button.
    void ChooseMap(int area, int mapIndex);
    void ChooseGroup(int groupIndex);
    void StartRun();
    // The trial tower's character on area 1's safe map, then the action button.
    void EnterTower();
    // The item screen. Each returns what the screen's operation reported (false: nothing changed).
    void Equip(const platform::Guid& item);
    bool Sell(const platform::Guid& item);
    bool Store(const platform::Guid& item, const std::string& itemJson);
    bool Buy(const platform::Guid& item);
    // The character and skill screens.
    void SpendAttribute(Attribute attribute);
    void RaiseSkill(int skillId);
    void MakeSkillUsable(int skillId);
    void Save();

    // Runs one console line, kept in the trail. Throws ConsoleFailure as the console does.
    std::string Run(const std::string& line);

private:
    engine::GameLoop& loop_;
    const std::uint64_t& frame_;
    ActionTrail& trail_;
};

}  // namespace app::sim
