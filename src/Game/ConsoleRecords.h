#pragma once
// Registers every static record of the game logic with the debug console (and so with layouts):
// its public operations, its public fields and a JSON view of its public state.
namespace GlobalClass {

void RegisterConsoleRecords();

}  // namespace GlobalClass
