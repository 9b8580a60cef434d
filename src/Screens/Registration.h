#pragma once
// Makes the game known to the engine: every screen behaviour and every static record, once per process.
namespace screens {

void RegisterGame();

}  // namespace screens
