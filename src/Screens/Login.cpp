#include "Screens/Login.h"

#include "Engine/BehaviourRegistry.h"
#include "Engine/Errors.h"
#include "Engine/Log.h"
#include "Engine/Text.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Model/SkillData.h"
#include "Save/DataEncryption.h"
#include "Save/PlayerSaveData.h"
#include "Save/SlotStore.h"

namespace screens {

using GlobalClass::PlayerData;

void Login::Start() {
    secncechange = SceneChange();
    StartRoutine(SkillManager::ShowUsableIcon());
    StartRoutine(GlobalData::ShowUnUsableSkillIcon());
    for (std::size_t i = 0; i < SaveTime.size(); ++i)
        SaveTime[i]->SetText(PlayerData::GetSaveTime(static_cast<int>(i) + 1));
    if (LoginError) LoginError->Hide();
}

void Login::User_Login(int saveindex) {
    GlobalData::SaveIndex() = saveindex;
    // A slot without a file gets a new hero, which is saved at once: then the failure is a write.
    const bool existed = GlobalClass::SlotStore::HasFile(GlobalClass::PlayerSaveData::SlotFile(saveindex));
    try {
        PlayerData::LoadPlayerData(saveindex);
    } catch (const engine::DataError& e) {
        // The loader throws before it writes over anything, so an existing file is as the player left
        // it. The full reason (file, entry) goes to the log; the screen gets one line a player can act on.
        engine::Log::Error(e.what());
        if (LoginError) {
            const bool keyMissing = dynamic_cast<const GlobalClass::SaveKeyMissing*>(&e) != nullptr;
            LoginError->SetText(
                existed      ? engine::Format("存档 {0} 无法读取（文件损坏或密钥不符），文件未被改动。", saveindex)
                : keyMissing ? engine::Format(
                                   "存档 {0} 无法创建：设置文件缺少存档密钥，已有的存档需要它（详见日志）。",
                                   saveindex)
                             : engine::Format("存档 {0} 无法创建：数据文件夹无法写入。", saveindex));
            LoginError->Show();
        }
        return;
    }
    engine::Log::Info("玩家存档游戏版本：" + PlayerData::PlayerOtherInfo().GameVersion.value_or(""));
    PlayerData::CalculateAdvancedAttributes();
    secncechange.SenceChange(1);
}

void Login::Register() {
    engine::BehaviourRegistry::Global()
        .Add<Login>("Login")
        .Field("SaveTime", &Login::SaveTime)
        .Field("LoginError", &Login::LoginError, /*required=*/false)
        .Op("User_Login", &Login::User_Login);
}

}  // namespace screens
