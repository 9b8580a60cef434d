// Clicks on the skill screen as the window turns them into presses: the open detail panel takes
// every click that would reach the list beneath it.
#include "Engine/CanvasGeometry.h"
#include "Screens/FightWorld.h"

namespace {

class SkillDetailInputTest : public fighttest::FightWorld {
protected:
    engine::Button* ClickPresses(const std::string& control) {
        const engine::Rect r = Place(Control<engine::Control>(control));
        return engine::ButtonToPress(loop_->CurrentScene()->Root(), r.x + r.w / 2, r.y + r.h / 2,
                                     [](const engine::ScrollView&) { return 0.f; });
    }
    // The control's rectangle on the canvas.
    static engine::Rect Place(engine::Control& control) {
        engine::Rect r = control.GetRect();
        for (engine::Control* p = control.Parent(); p; p = p->Parent()) {
            r.x += p->GetRect().x;
            r.y += p->GetRect().y;
        }
        return r;
    }
};

TEST_F(SkillDetailInputTest, TheOpenDetailPanelTakesTheClicksMeantForTheListBeneath) {
    Enter(6);
    Frames(1);
    ASSERT_EQ(ClickPresses("Skill4"), &Control<engine::Button>("Skill4")) << "with the panel closed";
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("Skill4")));
    ASSERT_TRUE(Control<engine::Panel>("SkillDetail").IsShown());
    struct Case {
        const char* clicked;
        const char* pressed;  // what lies over it on the panel; nullptr: nothing
    };
    const Case cases[] = {
        {"Skill4", nullptr},     {"Skill0", "DetailIcon"},       {"Usable2", nullptr},
        {"BackButton", nullptr}, {"CloseDetail", "CloseDetail"}, {"UpgradeButton", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        engine::Button* pressed = ClickPresses(c.clicked);
        EXPECT_EQ(pressed, c.pressed ? &Control<engine::Button>(c.pressed) : nullptr);
    }
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("CloseDetail")));
    EXPECT_EQ(ClickPresses("Skill4"), &Control<engine::Button>("Skill4"))
        << "closed, the list takes clicks again";
}

}  // namespace
