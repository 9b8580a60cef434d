// The layout loader on any text: parsed as the loader reads a layout file, then built into a scene
// against the game's registered behaviours and records. A bad layout must fail with a LayoutError,
// and the compiled layout must fail alike or make a scene of as many controls.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Errors.h"
#include "Engine/Layout.h"
#include "FuzzWorld.h"
#include "Platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzzworld::FreshWorld();
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Json layout;
    try {
        layout = platform::ParseJson(text);
    } catch (const std::exception&) {
        return 0;
    }
    engine::FrameClock clock;
    engine::LayoutContext context;
    context.assetFolder = fuzzworld::ScratchFolder() + "/assets";
    const auto outcome = [&](auto build) -> std::string {
        try {
            std::unique_ptr<engine::Scene> scene = build();
            int controls = 0;
            scene->Root().Visit([&](engine::Control&) { ++controls; });
            return "built " + std::to_string(controls) + " controls, " +
                   std::to_string(scene->Behaviours().size()) + " behaviours";
        } catch (const engine::DataError& e) {
            return e.what();
        }
    };
    const std::string direct =
        outcome([&] { return engine::BuildLayout(layout, "fuzz.json", clock, context); });
    const std::string compiled = outcome([&] {
        return engine::BuildScene(*engine::CompileLayout(layout, "fuzz.json", context), clock, context);
    });
    if (direct != compiled) {
        std::fprintf(stderr, "straight from the JSON: %s\nfrom the compiled layout: %s\n", direct.c_str(),
                     compiled.c_str());
        std::abort();
    }
    return 0;
}
