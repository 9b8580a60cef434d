#pragma once
// The fight screen (scene 3): one wave of a run, or one floor of the trial tower. Its set-up turns the
// current encounter into one to four fight monsters and puts the hero in at full life and mana; timed
// routines make each hand, each usable skill and each monster strike on its own clock; the frame check
// removes the dead, books their experience, refreshes the display and ends the fight (loot and the
// tower floor on a victory), always returning to the screen between fights, which grants or drops the
// run's gains. The arithmetic of a blow is FightFormula's.
//
// Order within a frame, which the fight relies on: the frame check (Update) runs before any routine
// resumes; routines resume in the order they were started. The set-up starts the left hand, the right
// hand, the skill starter and then one routine per monster; the starter waits for the end of the first
// frame before it starts the skill routines, so from then on every frame resumes left, right, the
// monsters, then the skills. A blow may therefore strike a monster that another blow of the same
// frame already killed; it is logged as usual, and the dead leave at the next frame check.
//
// Sections: FightInfo (fields · engine callbacks · operations · routines · blows · display · log)
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Behaviour.h"
#include "Engine/Routine.h"
#include "Game/MonsterData.h"
#include "Model/SkillData.h"
#include "Screens/SceneChange.h"

namespace engine {
class Control;
class Image;
class Label;
class Scrollbar;
class Slider;
}  // namespace engine

namespace screens {

class FightInfo : public engine::Behaviour {
public:
    // ---- fields, in the screen's order (controls come from the layout) -----------------------
    SceneChange secncechange;
    engine::Label* FigthInfo = nullptr;  // the combat log; every message is appended
    engine::Scrollbar* figthScrollbar = nullptr;
    engine::Label* PlayerName = nullptr;
    engine::Slider* PlayerLifeSlider = nullptr;
    engine::Slider* PlayerManaSlider = nullptr;
    engine::Slider* PlaerFightSlider = nullptr;  // the left hand's progress towards its next blow
    engine::Label* PlayerLife = nullptr;
    engine::Label* PlayerMana = nullptr;
    std::vector<engine::Label*> petNameList;
    std::vector<engine::Image*> monsterPanelList;
    std::vector<engine::Slider*> MonsterLifeSliderList;
    std::vector<engine::Slider*> MonsterManaSliderList;
    std::vector<engine::Label*> MonsterNameList;  // its length is the number of monster slots
    std::vector<engine::Label*> MonsterLifeList;
    std::vector<engine::Label*> MonsterManaList;
    std::vector<engine::Image*> monsterSkillIconList;
    std::vector<engine::Slider*> monsterFightSlider;  // indexed by a monster's MonsterIndex
    // One skill slot each: an image (the icon) with a second image among its children (the overlay).
    std::vector<engine::Control*> skillComponents;
    int PetsCount = 0;
    int PlayerFightcount = 1;
    int aliveMonsterCount = 0;
    int qlvi = 0;
    // Both hands add to, compare and reset this one accumulator, so the faster hand does nearly all
    // of the striking.
    float PlayerAttCoolDown = 0;
    float PlayerCurrentLife = 0;
    float PlayerCurrentMana = 0;
    std::vector<GlobalClass::CurrentMonsterPtr> monsterList;  // creation order; the dead are removed
    // The hero's own skill records: their CurrentCoolDown changes in place.
    std::vector<SkillPtr> FightSkill;
    engine::Image* PetImage = nullptr;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;
    // The frame check.
    void Update() override;

    // ---- operations ------------------------------------------------------------------------
    // "1" victory, "2" defeat. A "2" set during the fight (a retreat) ends it at the next frame
    // check without loot.
    void SetFightStatus(std::string status);

    static void Register();

private:
    void BuildFightMonsters();

    engine::Routine LeftHand();
    engine::Routine RightHand();
    engine::Routine SkillStarter();
    // Routines take plain pointers: the screen owns what they point at for as long as they run, and
    // non-trivial coroutine parameters are best avoided with GCC 12.
    engine::Routine SkillRoutine(SkillData* skill, engine::Control* slot);
    engine::Routine MonsterRoutine(GlobalClass::CurrentMonster* monster);

    // A monster at a position drawn among the aliveMonsterCount still standing.
    GlobalClass::CurrentMonster* DrawTarget();
    enum class Hand { Left, Right };
    void HandBlow(Hand hand);
    void SkillBlow(SkillData& skill);
    void MonsterBlow(GlobalClass::CurrentMonster& monster);

    void EndFight();
    void RefreshHero();
    void RefreshMonsters();

    template <class... Args>
    void LogFilled(std::string_view pattern, const Args&... args);
    void Log(std::string_view open, std::string_view name, std::string_view close);

    engine::RoutineHandle leftHand_;
    engine::RoutineHandle rightHand_;
    std::vector<engine::RoutineHandle> skillRoutines_;
    std::vector<engine::RoutineHandle> monsterRoutines_;  // in monsterList order

    // What the display last wrote, so a frame formats a number only when it changed.
    struct Shown {
        float value = 0;
        float maximum = 0;
        bool valid = false;
    };
    Shown shownLife_, shownMana_;
    std::vector<Shown> shownMonsterLife_;
    // The log scrolls back to its end one frame after each frame check that found the fight going
    // on, unless the fight has ended by then. Nothing in a frame reads the scrollbar, so the next
    // frame check does it, rather than a routine started for it every frame.
    bool scrollToEnd_ = false;
};

}  // namespace screens
