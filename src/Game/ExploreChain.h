#pragma once
// Keep exploring: with the setting on, a run started on a monster map is followed, once its result
// has closed, by the run of the next group of the encounter list, and so on until something ends the
// chain. This record is what the chain carries from the main screen through the run and back; the
// main screen's KeepExploring behaviour decides and presses. Like the other records it starts empty
// in every world and is not saved: a restart ends the chain.
#include <cstdint>
#include <optional>
#include <string_view>

namespace GlobalClass {

// Why a chain ended, told once on the main screen.
enum class ChainStop { Lost, BackpackFull, Pressed, Tower, SafeMap, NothingToFight };

class ExploreChain {
public:
    struct State {
        bool active = false;     // a run of the chain is in play, or the next one is to come
        bool runInPlay = false;  // started and not yet looked at by the main screen
        int foughtPosition = 0;  // where the run's group stood in the encounter list
        bool nextDue = false;    // the next run starts once the result panel has closed
        int nextPosition = 0;
        bool listDealt = false;  // the next run waits a frame for the list the chain dealt anew
        // The loop's press count after the chain's own last press; any other count is the player's.
        std::uint64_t pressesSeen = 0;
        std::optional<ChainStop> notice;
        // Why the last chain ended, kept (unlike the notice) until the next one starts.
        std::optional<ChainStop> ended;
    };

    // A run starts (from the player's press or the chain's own): the chain goes on after it.
    static void RunStarted(int position, std::uint64_t pressesNow);
    // Ends the chain and leaves `why` to be told, and saves the hero (see PlayerData's mark of a save
    // made while exploring); a chain that is not going says nothing.
    static void Stop(ChainStop why);
    // The reason the last chain ended, once.
    static std::optional<ChainStop> TakeNotice();
    static std::string_view StopText(ChainStop why);

    static State& S();
    static void RegisterConsole();

private:
    static void Setup(State& state);
};

}  // namespace GlobalClass
