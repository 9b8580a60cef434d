#pragma once
// A small demo screen and a demo record that prove both hosts (headless and window) drive the engine
// the same way; tests/fixtures/demo holds its layout.
namespace screens {

void RegisterDemoScreen();

}  // namespace screens
