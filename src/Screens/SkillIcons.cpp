/*
 * Reports whether the empty-slot icon or any listed skill's icon is still unset, and in that case
 * starts both loaders as routines of the given screen.
 */
#include "Screens/SkillIcons.h"

#include "Game/GlobalData.h"
#include "Model/SkillData.h"

namespace screens {

bool SkillIconsMissing() {
    if (!GlobalData::UnUsableSkillIcon()) return true;
    for (const auto& e : SkillManager::SkillIconList())
        if (!e.value.SkillIcon) return true;
    return false;
}

void LoadMissingSkillIcons(engine::Behaviour& screen) {
    if (!SkillIconsMissing()) return;
    screen.StartRoutine(SkillManager::ShowUsableIcon());
    screen.StartRoutine(GlobalData::ShowUnUsableSkillIcon());
}

}  // namespace screens
