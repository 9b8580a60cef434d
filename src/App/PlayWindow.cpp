/*
 * Neither way of drawing works in this build: both say so on stderr and return exit code 2.
 */
#include "App/PlayWindow.h"

#include <iostream>

namespace app {

int PlayInWindow(engine::GameLoop&, Console&) {
    std::cerr << "gloomhold: this build has no window yet; use gloomhold play --headless\n";
    return 2;
}

int RenderScreenshotTo(engine::GameLoop&, const std::string&, int, double) {
    std::cerr << "gloomhold: this build has no renderer yet\n";
    return 2;
}

}  // namespace app
