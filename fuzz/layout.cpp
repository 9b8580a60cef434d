// The layout loader on any text: parsed as the loader reads a layout file, then built into a scene
// against the game's registered behaviours and records. A bad layout must fail with a LayoutError.
#include <cstdint>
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
    try {
        engine::BuildLayout(layout, "fuzz.json", clock, context);
    } catch (const engine::DataError&) {
    }
    return 0;
}
