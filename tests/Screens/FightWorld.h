#pragma once
// The world a screen test needs: the game's own host (GameHost) on a temp data folder whose settings
// hold a known save key, with a fixed seed, the shipped layouts in its game loop run in virtual time,
// a fixed local "now", and a new hero made through the hero record's own operations. The screens
// reuse their controls from one opening to the next, as the game's do; with GLOOMHOLD_FRESH_SCENES
// set, every opening builds them afresh. A test may replace a scene's layout with one of its own.
// The host's world goes with the test, so tests never see each other's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/Log.h"
#include "Engine/Settings.h"
#include "Game/GlobalData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Host/GameHost.h"
#include "Platform/Clock.h"
#include "Platform/Json.h"
#include "Platform/TempFolder.h"
#include "Screens/FightInfo.h"
#include "Screens/FightReadiness.h"

namespace fighttest {

using engine::Json;
using GlobalClass::CurrentMonster;
using GlobalClass::CurrentMonsterPtr;
using GlobalClass::MonsterData;
using GlobalClass::PlayerData;

inline constexpr const char* kKeyHex = "00112233445566778899aabbccddeeff";
inline constexpr const char* kIvHex = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

class FightWorld : public ::testing::Test {
protected:
    // The screens' tests may start elsewhere: on the save-slot screen (0) with no hero made yet.
    explicit FightWorld(std::uint64_t seed = 5, int firstScene = 1, bool newHero = true)
        : seed_(seed), firstScene_(firstScene), newHero_(newHero) {}

    void SetUp() override {
        std::filesystem::create_directories(folder_.Path() + "/data");
        engine::Settings settings = engine::Settings::Load(folder_ / "settings.toml");
        settings.SetSaveKeyHex(kKeyHex);
        settings.SetSaveIvHex(kIvHex);
        settings.Save();
        StartHost();
        if (newHero_) {
            GlobalData::SaveIndex() = 1;
            PlayerData::LoadPlayerData(1);
        }
        log_ = std::make_unique<engine::LogCapture>();
    }

    void TearDown() override {
        log_.reset();
        loop_ = nullptr;
        host_.reset();
    }

    // The game started again on the same folder and settings: a new host in the first scene, its world
    // with fresh records, the same seed and "now", and the log capture going on where it was.
    void Relaunch() {
        const std::vector<engine::LogLine> lines = log_->Lines();
        log_.reset();
        loop_ = nullptr;
        host_.reset();
        StartHost();
        log_ = std::make_unique<engine::LogCapture>();
        for (const engine::LogLine& line : lines)
            log_->Append(line);
    }

    // Scene `number` is made from this layout from its next opening on.
    void UseLayout(int number, const Json& layout) {
        const std::string file = folder_ / ("layout-" + std::to_string(number) + ".json");
        std::ofstream(file) << layout.dump();
        layoutFiles_[number] = file;
        host_->World().Catalog().Replace(number, file);
    }

    // ---- the loop ----------------------------------------------------------------------------

    void Frames(int count, double fps = 60) {
        for (int i = 0; i < count; ++i)
            loop_->RunFrame(1.0 / fps);
    }
    // Loads the scene between frames, as the console does; its set-up runs in the next frame.
    void Enter(int scene) {
        engine::Scenes::Load(scene);
        loop_->ApplyPendingScene();
    }
    int Scene() const { return loop_->CurrentScene()->Number(); }

    screens::FightInfo& Fight() {
        auto* fight = dynamic_cast<screens::FightInfo*>(loop_->CurrentScene()->FindBehaviour("FightInfo"));
        if (!fight) throw std::logic_error("scene " + std::to_string(Scene()) + " is not the fight");
        return *fight;
    }
    screens::FightReadiness& Readiness() {
        auto* screen =
            dynamic_cast<screens::FightReadiness*>(loop_->CurrentScene()->FindBehaviour("FightReadiness"));
        if (!screen) throw std::logic_error("scene " + std::to_string(Scene()) + " is not between fights");
        return *screen;
    }
    template <class T>
    T& Control(const std::string& name) {
        auto* control = loop_->CurrentScene()->Root().FindAs<T>(name);
        if (!control) throw std::logic_error("no control " + name);
        return *control;
    }

    // ---- the encounter -----------------------------------------------------------------------

    // Builds encounter lists for the map until one holds an entry that `wanted` accepts, and makes
    // that entry the current one. Returns its position.
    int PickEncounter(int area, int map, bool special, bool boss, int level,
                      const std::function<bool(const CurrentMonster&)>& wanted) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            MonsterData::FilteredMonstercreate(area, map, special, boss, level);
            const auto& list = MonsterData::CurrentMonsterList();
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!wanted(*list[i])) continue;
                GlobalData::MonsterIndex() = static_cast<int>(i);
                MonsterData::GetCurrentmonster(static_cast<int>(i));
                return static_cast<int>(i);
            }
        }
        throw std::logic_error("no such encounter in 200 lists");
    }
    // A normal group of map 2 of area 1 (level 1, "邪恶术士") with this postfix type.
    int PickNormalGroup(int postfixType, int prefixType = 0) {
        return PickEncounter(1, 2, false, false, 1, [=](const CurrentMonster& m) {
            return m.Category == 2 && m.MonPostfixType == postfixType &&
                   (prefixType == 0 || m.MonPrefixType == prefixType);
        });
    }
    // The boss group of area 1 ("塔拉戈斯 - 深渊之主"), offered once the kill count reaches 1.
    int PickBossGroup() {
        if (GlobalData::KillCountSlider() < 1) GlobalData::setKillCount(1);
        return PickEncounter(1, 9, false, true, 9, [](const CurrentMonster& m) { return m.Category == 0; });
    }
    // The special group of area 1 ("腐化影魔").
    int PickSpecialGroup() {
        return PickEncounter(1, 9, true, false, 9, [](const CurrentMonster& m) { return m.Category == 1; });
    }
    // The tower's fifty floors, with floor `floor` current (TowerLevel and the current entry).
    void ClimbTowerTo(int floor) {
        GlobalData::SetFightType("2");
        MonsterData::FilteredMonstercreate(0, 0, false, false, 0);
        GlobalData::SetTowerLevel("1");
        for (int i = 1; i < floor; ++i)
            GlobalData::SetTowerLevel("0");
        GlobalData::MonsterIndex() = 0;
        MonsterData::GetCurrentmonster(floor - 1);
    }

    // ---- layouts -----------------------------------------------------------------------------

    static Json ShippedLayout(const std::string& file) {
        std::ifstream in(std::string(kAssets) + "/scenes/" + file);
        if (!in) throw std::logic_error("no layout " + file);
        return Json::parse(in);
    }
    // The layout with the named controls shown from the start, wherever they sit in the tree.
    static Json WithShown(Json layout, const std::set<std::string>& names) {
        std::function<void(Json&)> walk = [&](Json& node) {
            if (node.is_object()) {
                if (auto name = node.find("name");
                    name != node.end() && name->is_string() && names.contains(name->get<std::string>()))
                    node["shown"] = true;
                for (auto& [key, child] : node.items())
                    walk(child);
            } else if (node.is_array()) {
                for (Json& child : node)
                    walk(child);
            }
        };
        walk(layout["controls"]);
        return layout;
    }

    // ---- looking at the fight ----------------------------------------------------------------

    const std::string& LogText() { return Fight().FigthInfo->Text(); }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t begin = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
            lines.push_back(text.substr(begin, end - begin + 1));
            begin = end + 1;
        }
        return lines;
    }

    // Neither side can fall: the monsters and the hero get a life nothing in the test can use up.
    void MakeEveryoneTough() {
        for (const CurrentMonsterPtr& m : Fight().monsterList) {
            m->MonsterLife = 1000000000;
            m->MonsterCurrentLife = 1e9f;
        }
        Fight().PlayerCurrentLife = 1e9f;
    }

    static constexpr const char* kAssets = GLOOMHOLD_SOURCE_DIR "/assets";

private:
    void StartHost() {
        host::HostOptions options;
        options.dataDir = folder_.Path() + "/data";
        options.configFile = folder_ / "settings.toml";
        options.assetsDir = kAssets;
        options.seed = seed_;
        options.scene = firstScene_;
        options.logFile = false;
        options.reuseControls = std::getenv("GLOOMHOLD_FRESH_SCENES") == nullptr;
        host_ = std::make_unique<host::GameHost>(options);
        loop_ = &host_->Loop();
        for (const auto& [number, file] : layoutFiles_)
            host_->World().Catalog().Replace(number, file);
        const platform::DateTime now = platform::Clock::FromLocal(2026, 1, 15, 10, 30);
        platform::Clock::SetSource([now] { return now; });
    }

protected:
    platform::testsupport::TempFolder folder_;
    std::unique_ptr<host::GameHost> host_;
    engine::GameLoop* loop_ = nullptr;
    std::map<int, std::string> layoutFiles_;  // the test's own layouts, by scene
    std::unique_ptr<engine::LogCapture> log_;
    std::uint64_t seed_;
    int firstScene_;
    bool newHero_;
};

}  // namespace fighttest
