// The layout loader on any text, against the game's registered behaviours and records and the real
// asset folder (so pictures resolve): parsed as the loader reads a layout file, compiled, then made
// into a scene three ways a world makes one: straight from the JSON, from the compiled layout on new
// controls, and on the controls of an earlier scene of it that a screen changed throughout, lent by a
// recycler. A bad layout must fail with a LayoutError the same way each time; a good one must give
// the same scene each time, everything a layout sets in it compared (SceneText).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/Errors.h"
#include "Engine/Layout.h"
#include "Engine/SceneRecycler.h"
#include "FuzzWorld.h"
#include "Platform/Json.h"

// The tests' own writer of scenes and scrambler of trees (they lean on the includes above).
#include "../tests/Engine/SceneText.h"
#include "../tests/Engine/Scramble.h"

namespace {

std::vector<std::string> ImageNames(const engine::Json& layout) {
    std::vector<std::string> names;
    if (layout.is_object() && layout.contains("images") && layout["images"].is_object())
        for (auto it = layout["images"].begin(); it != layout["images"].end(); ++it)
            names.push_back(it.key());
    return names;
}

// What one way of making the scene came to: its text, or the error it failed with.
template <class Make>
std::string Outcome(Make make, const std::vector<std::string>& images) {
    try {
        std::unique_ptr<engine::Scene> scene = make();
        return enginetest::SceneText(*scene, images);
    } catch (const engine::LayoutError& e) {
        return std::string("LayoutError: ") + e.what();
    } catch (const engine::DataError& e) {
        // A behaviour refusing its fields is a DataError too; any other exception is a finding.
        return std::string(typeid(e).name()) + ": " + e.what();
    }
}

[[noreturn]] void Differ(const char* way, const std::string& expected, const std::string& actual) {
    std::fprintf(stderr,
                 "layout: made %s the scene differs from the one made straight from the JSON\n"
                 "--- straight:\n%s\n--- %s:\n%s\n",
                 way, expected.c_str(), way, actual.c_str());
    std::abort();
}

}  // namespace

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
    context.assetFolder = GLOOMHOLD_SOURCE_DIR "/assets";
    const std::vector<std::string> images = ImageNames(layout);

    const std::string direct =
        Outcome([&] { return engine::BuildLayout(layout, "fuzz.json", clock, context); }, images);
    std::shared_ptr<const engine::CompiledLayout> compiled;
    try {
        compiled = engine::CompileLayout(layout, "fuzz.json", context);
    } catch (const engine::LayoutError& e) {
        if (direct != std::string("LayoutError: ") + e.what()) Differ("compiled", direct, e.what());
        return 0;
    }
    const std::string fresh = Outcome([&] { return engine::MakeScene(*compiled, clock); }, images);
    if (fresh != direct) Differ("from the compiled layout", direct, fresh);
    const std::string reused = Outcome(
        [&] {
            engine::SceneRecycler recycler;
            std::unique_ptr<engine::Scene> earlier = engine::MakeScene(*compiled, clock);
            enginetest::Scramble(earlier->Root());
            recycler.Keep(std::move(earlier));
            engine::SceneMaking making;
            making.recycler = &recycler;
            return engine::MakeScene(*compiled, clock, making);
        },
        images);
    if (reused != direct) Differ("on reused controls", direct, reused);
    return 0;
}
