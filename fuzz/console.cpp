// The debug console on any script: each line runs in a fresh headless game on the shipped scenes.
// A command may fail (a ConsoleFailure); it may not crash. Waits and frame counts are cut to one
// frame, since long runs of frames only cost time here.
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Log.h"
#include "FuzzWorld.h"
#include "Host/Console.h"
#include "Host/GameHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::StopEcho();
        return true;
    }();
    (void)quiet;
    host::HostOptions options;
    options.dataDir = fuzzworld::ScratchFolder() + "/data";
    options.configFile = fuzzworld::ScratchFolder() + "/settings.toml";
    options.assetsDir = GLOOMHOLD_SOURCE_DIR "/assets";
    options.seed = 7;
    options.today = "2026-01-15";
    options.virtualClock = true;
    host::GameHost host(options);
    host::Console console(host.Loop(), 60);
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int lines = 0; start <= script.size() && lines < 64; ++lines) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::string line(script.substr(start, end - start));
        start = end + 1;
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos &&
            (line.compare(first, 4, "wait") == 0 || line.compare(first, 6, "frames") == 0)) {
            line = "frames 1";
        }
        try {
            console.Execute(line);
        } catch (const host::ConsoleFailure&) {
        }
    }
    return 0;
}
