// A behaviour field of any control (the fight's skill slots, say) binds every kind of control, alone
// or in a list, and still refuses a name that is not a control of the scene.
#include <gtest/gtest.h>

#include "Engine/Layout.h"
#include "FreshAndReused.h"
#include "Platform/Json.h"

namespace {

using engine::Json;

// The two shapes a control field can take, a single pointer and a list. Both are typed as the base
// engine::Control, so the binding has no particular kind to insist on. The pointers own nothing:
// they point into the scene, which must outlive any use of them.
class Slots : public engine::Behaviour {
public:
    engine::Control* one = nullptr;
    std::vector<engine::Control*> many;
};

TEST(AnyControlField, BindsEveryKindOfControl) {
    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    // Ties the names used in the JSON to the members. The context only points to the registries,
    // so they must stay alive while layouts are compiled with it.
    behaviours.Add<Slots>("Slots").Field("one", &Slots::one).Field("many", &Slots::many);
    engine::LayoutContext context;
    context.behaviours = &behaviours;
    context.records = &records;
    engine::FrameClock clock;

    const Json layout = Json::parse(R"({
        "scene": 1,
        "controls": [
            {"name": "Icon", "kind": "image", "children": [{"name": "Overlay", "kind": "image"}]},
            {"name": "Text", "kind": "label"}, {"name": "Bar", "kind": "slider"}, {"name": "Box", "kind": "panel"}
        ],
        "behaviours": [{"type": "Slots", "fields": {"one": "Box", "many": ["Icon", "Text", "Bar", "Overlay"]}}]
    })");
    auto scene = enginetest::BuildFreshAndReused(layout, "slots.json", clock, context);
    auto& slots = *static_cast<Slots*>(scene->FindBehaviour("Slots"));
    ASSERT_NE(slots.one, nullptr);
    EXPECT_EQ(slots.one->Name(), "Box");
    // An assert rather than an expect, because the lines below index the list up to 3.
    ASSERT_EQ(slots.many.size(), 4u);
    EXPECT_EQ(slots.many[0]->Kind(), engine::ControlKind::Image);
    EXPECT_EQ(slots.many[1]->Kind(), engine::ControlKind::Label);
    EXPECT_EQ(slots.many[2]->Kind(), engine::ControlKind::Slider);
    EXPECT_EQ(slots.many[3]->Name(), "Overlay");

    Json wrong = layout;
    // "Icon" is a real control, so the error must come from the second entry: one good name does
    // not excuse a bad one.
    wrong["behaviours"][0]["fields"]["many"] = Json::array({"Icon", "Nothing"});
    try {
        enginetest::BuildFreshAndReused(wrong, "slots.json", clock, context);
        FAIL() << "a name that is no control must not bind";
    } catch (const engine::LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("no control named \"Nothing\""), std::string::npos) << e.what();
    }
}

}  // namespace
