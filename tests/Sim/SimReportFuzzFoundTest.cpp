// Reports that the report reader must refuse by name, found by the sim_files fuzz harness: a reached-at
// table keyed by something other than a whole number, and numbers too large for the field that holds
// them. The first once escaped as a bare std::invalid_argument ("stoi") and the others were converted
// without a check (undefined behaviour, caught under UBSan). Each must be refused naming the file.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "Platform/Json.h"
#include "Sim/SimReport.h"

namespace {

platform::Json OneHeroReport() {
    sim::Report report;
    report.heroesTotal = 1;
    report.hours = 1;
    report.seed = 7;
    report.policy = platform::Json::object();
    sim::HeroRecord hero;
    hero.seed = sim::HeroSeed(7, 0);
    hero.frames = 216000;
    hero.levelReachedAt = {{1, 0}, {2, 438}};
    hero.areaReachedAt = {{1, 0}};
    hero.actions = {{"StartRun", 3}};
    report.Add(hero, {{{1, 1}, {2, 1}}}, {});
    return sim::ReportToJson(report);
}

struct BadReport {
    const char* what;
    std::function<void(platform::Json&)> spoil;
};

TEST(SimReportFuzzFound, BadNumbersAreRefusedByName) {
    const BadReport cases[] = {
        {"a level keyed by a word",
         [](platform::Json& j) { j["heroRecords"][0]["levelReachedAt"]["x"] = 5; }},
        {"an area keyed beyond int",
         [](platform::Json& j) { j["heroRecords"][0]["areaReachedAt"]["99999999999"] = 5; }},
        {"a hero seed beyond 64 bits", [](platform::Json& j) { j["heroRecords"][0]["seed"] = 1.5e20; }},
        {"a second beyond long long",
         [](platform::Json& j) { j["heroRecords"][0]["levelReachedAt"]["3"] = 1e30; }},
    };
    ASSERT_NO_THROW(sim::ReportFromJson(OneHeroReport(), "shard.json"));
    for (const BadReport& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Json spoilt = OneHeroReport();
        c.spoil(spoilt);
        try {
            sim::ReportFromJson(spoilt, "shard.json");
            ADD_FAILURE() << "read without a complaint";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("shard.json"), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "refused, but not by name: " << e.what();
        }
    }
}

}  // namespace
