/*
 * Checks whether skill icons are still missing and, if so, restarts both loaders as routines of
 * the calling screen.
 */
#include "Scripts/SkillIcons.h"

#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/SkillData.h"

namespace scripts {

bool SkillIconsMissing() {
    if (!GlobalData::UnUsableSkillIcon()) return true;
    // One entry without a picture is enough to restart the loading.
    for (const auto& e : SkillManager::SkillIconList())
        if (!e.value.SkillIcon) return true;
    return false;
}

void LoadMissingSkillIcons(engine::Behaviour& screen) {
    if (!SkillIconsMissing()) return;
    screen.StartRoutine(SkillManager::ShowUsableIcon());
    screen.StartRoutine(GlobalData::ShowUnUsableSkillIcon());
}

}  // namespace scripts
