// The engine's frame path: one routine resumption, and a whole headless frame of a busy scene.
#include <benchmark/benchmark.h>

#include "Engine/Behaviour.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/World.h"
#include "Platform/Json.h"

namespace {

using engine::Json;

// Load for the fixture's scene: the layout fills the two lists by name, `Update` moves a few bars,
// and the benches start as many of the endless routines as they need.
class Busy : public engine::Behaviour {
public:
    std::vector<engine::Label*> labels;
    std::vector<engine::Slider*> sliders;
    int frames = 0;

    void Update() override {
        ++frames;
        // A screen's frame check: a handful of texts and bars change every frame.
        for (std::size_t i = 0; i < 4 && i < sliders.size(); ++i)
            sliders[i]->SetValue(static_cast<float>(frames % 100) / 100.f);
    }
    // Never finishes, and writes through the pointer at each resumption, so the float must stay in
    // place while frames run. The wait is longer than two frames of 1/60 s, so a stepper is not
    // due on every frame.
    engine::Routine Stepper(float* accumulator) {
        for (;;) {
            co_await engine::Wait(0.04f);
            *accumulator += 0.04f;
        }
    }
    engine::Routine EveryFrame(long* count) {
        for (;;) {
            co_await engine::NextFrame();
            ++*count;
        }
    }
};

struct Fixture {
    engine::World world;  // first, so the loop ends before it
    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    // Declared last so it is destroyed first, while the registries its scene builder points to
    // still exist.
    std::unique_ptr<engine::GameLoop> loop;

    explicit Fixture(int controls) {
        // Must come before `LoadScene`; the type and field names here have to match those written
        // into the layout below.
        behaviours.Add<Busy>("Busy").Field("labels", &Busy::labels).Field("sliders", &Busy::sliders);
        Json layout = Json::object();
        layout["scene"] = 1;
        Json list = Json::array();
        Json labelNames = Json::array(), sliderNames = Json::array();
        for (int i = 0; i < controls; ++i) {
            const std::string name = "c" + std::to_string(i);
            Json c = Json::object();
            c["name"] = name;
            // Every fourth control is a slider, starting with the first: 200 controls make 50
            // sliders and 150 labels, and a single control is a slider.
            c["kind"] = i % 4 == 0 ? "slider" : "label";
            c["rect"] = Json::array({0, i * 6, 200, 6});
            if (i % 4 == 0) {
                sliderNames.push_back(name);
            } else {
                c["text"] = "第" + std::to_string(i) + "波";
                labelNames.push_back(name);
            }
            list.push_back(c);
        }
        layout["controls"] = list;
        Json fields = Json::object();
        fields["labels"] = labelNames;
        fields["sliders"] = sliderNames;
        layout["behaviours"] = Json::array({Json::object({{"type", "Busy"}, {"fields", fields}})});
        engine::LayoutContext context;
        context.behaviours = &behaviours;
        context.records = &records;
        // The layout and context are copied into the builder, but the context still holds the
        // addresses of this fixture's registries, so the fixture must not be moved. The scene
        // number is ignored.
        loop = std::make_unique<engine::GameLoop>(
            [layout, context](int, const engine::FrameClock& clock) {
                return engine::BuildLayout(layout, "bench.json", clock, context);
            },
            engine::LoopSettings{});
        loop->LoadScene(1);
        // The first frame runs here, outside the timed loops.
        loop->RunFrame(1.0 / 60);
    }
    Busy& screen() { return *static_cast<Busy*>(loop->CurrentScene()->FindBehaviour("Busy")); }
};

void BM_RoutineResumption(benchmark::State& state) {
    // One control keeps the screen's own work small beside the thousand routines.
    Fixture fixture(1);
    long count = 0;
    constexpr int kRoutines = 1000;
    for (int i = 0; i < kRoutines; ++i)
        fixture.screen().StartRoutine(fixture.screen().EveryFrame(&count));
    for (auto _ : state) {
        fixture.loop->RunFrame(1.0 / 60);
    }
    benchmark::DoNotOptimize(count);
    // Each frame resumes every routine once: items per second is resumptions per second.
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_RoutineResumption)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame200Controls50Routines(benchmark::State& state) {
    Fixture fixture(200);
    // Sized once and never grown, since each routine keeps a pointer to its element.
    std::vector<float> accumulators(50);
    for (float& a : accumulators)
        fixture.screen().StartRoutine(fixture.screen().Stepper(&a));
    for (auto _ : state) {
        fixture.loop->RunFrame(1.0 / 60);
    }
    benchmark::DoNotOptimize(accumulators.data());
}
BENCHMARK(BM_HeadlessFrame200Controls50Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
