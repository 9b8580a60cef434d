/*
 * Registers a behaviour and a record with the engine, so that their fields and operations can be
 * reached by name. The behaviour holds only pointers to its controls. The press count lives in the
 * per-world record, which Bump changes and the record's view reads back. From Start on, a routine
 * moves the progress bar without any outside call.
 */
#include "Screens/DemoScreen.h"

#include <mutex>

#include "Engine/Behaviour.h"
#include "Engine/BehaviourRegistry.h"
#include "Engine/Records.h"
#include "Engine/Text.h"
#include "Engine/World.h"
#include "Platform/Json.h"

namespace screens {

namespace {

// A record like the game's own: per-world state, a public field, an operation with a result.
struct DemoState {
    int Value = 0;
    int presses = 0;
};
// Nothing to prepare, since the member initialisers already set both numbers to 0.
void SetupDemo(DemoState&) {}
DemoState& Demo() {
    return engine::WorldState<DemoState>(&SetupDemo);
}
int& DemoValue() {
    return Demo().Value;
}
int AddToDemo(int amount) {
    Demo().Value += amount;
    return Demo().Value;
}

// Counts presses on its button, fills its bar by a routine, and shows both.
class DemoBehaviour : public engine::Behaviour {
public:
    engine::Label* title = nullptr;
    engine::Label* counter = nullptr;
    engine::Slider* progress = nullptr;
    engine::Image* icon = nullptr;

    void Start() override {
        title->SetText("<color=orange>幽暗哨所</color=orange> 演示");
        // The count comes from the world's record, so a behaviour started later in the same world
        // shows the presses already made.
        counter->SetText(engine::Format("按下：{0}", Demo().presses));
        StartRoutine(Fill());
    }

    void Bump(int by) {
        Demo().presses += by;
        counter->SetText(engine::Format("按下：{0}", Demo().presses));
    }

    void Fade(float fill) { icon->SetFillAmount(fill); }

private:
    engine::Routine Fill() {
        for (;;) {
            co_await engine::Wait(0.1f);
            const float next = progress->Value() + 0.1f;
            // Ten float steps of 0.1 may land a hair above 1; the margin still shows that as a
            // full bar, and the next step, about 1.1, wraps to 0.
            progress->SetValue(next > 1.0001f ? 0.f : next);
        }
    }
};

}  // namespace

void RegisterDemoScreen() {
    static std::once_flag once;
    // Repeated calls are harmless: the names are added on the first one only.
    std::call_once(once, [] {
        engine::BehaviourRegistry::Global()
            .Add<DemoBehaviour>("Demo")
            .Field("title", &DemoBehaviour::title)
            .Field("counter", &DemoBehaviour::counter)
            .Field("progress", &DemoBehaviour::progress)
            .Field("icon", &DemoBehaviour::icon)
            .Op("Bump", &DemoBehaviour::Bump)
            .Op("Fade", &DemoBehaviour::Fade);
        engine::RecordRegistry::Global()
            .Add("DemoRecord")
            .View([] {
                engine::Json j = engine::Json::object();
                j["Value"] = Demo().Value;
                j["presses"] = Demo().presses;
                return j;
            })
            .Field("Value", &DemoValue)
            .Op("Add", &AddToDemo);
    });
}

}  // namespace screens
