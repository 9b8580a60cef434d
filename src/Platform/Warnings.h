#pragma once
// Things the platform notices that the player should hear of but that stop nothing: a file system
// without locks, one that keeps no file modes. The platform has no log of its own (the engine's sits
// above it), so it hands these to a sink that the engine's log installs; what comes before the log
// is open waits for it.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

using WarningSink = std::function<void(std::string_view text)>;

// Hands `text` to the sink, or keeps it (a few at most) until one is installed.
void Warn(std::string_view text);
// Warn, the first time only for this `key` in this process: for a fault that every write would hit.
void WarnOnce(std::string_view key, std::string_view text);
// Installs the sink (an empty one takes it away) and hands it what was kept.
void SetWarningSink(WarningSink sink);

}  // namespace platform
