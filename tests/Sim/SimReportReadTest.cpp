// Reading a report back as `sim merge` does: a damaged member is refused naming the file and the
// member, never converted into a wrong number; a report of a real run still reads back to the same
// report; sums of counts from many shards saturate instead of wrapping negative; a merge's refusal
// names the files that disagree.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "Platform/Json.h"
#include "Sim/SimCommand.h"
#include "Sim/SimHero.h"
#include "Sim/SimPolicy.h"
#include "Sim/SimReport.h"

namespace {

using platform::Json;
using sim::Report;

// Feeds the report reader and the merge with a small hand-built report, whole or damaged in one
// place, and compares the refusal or the resulting JSON text. ShardOfSixHeroes is the common
// fixture: Damaged and Rewritten spoil its JSON, RefusalOf reads the text under a fixed file name,
// and TwoShards splits it into two reports that went through writing and reading. The reader tests
// expect messages that begin with the file and mostly the member's path. The merge tests expect
// the split to add up to the whole again, and refusals to name both files.
constexpr long long kMost = std::numeric_limits<long long>::max();
// 216000 frames at 60 a second; the fixture's two hours are 432000, the bound that the frame and
// breach cases below count from.
constexpr std::uint64_t kFramesPerHour = 3600 * 60;

// Heroes 0, 1, 2 and 4 of a 6-hero, 2-hour run of seed 3, each with two hourly samples: the least
// report in which every member has a neighbour to damage.
Report ShardOfSixHeroes() {
    // Six heroes in the run but four records, which leaves 3 and 5 free: a record for hero 5 can
    // be accepted while one for hero 0 is a duplicate. Positions and indices part at the end, as
    // heroRecords[3] is hero 4.
    Report report;
    report.heroesTotal = 6;
    report.hours = 2;
    report.seed = 3;
    report.policy = sim::Policy{}.ToJson();
    for (int index : {0, 1, 2, 4}) {
        sim::HeroRecord hero;
        hero.index = index;
        // The reader works out this seed again from the run's seed and the index, so a made-up
        // number here would make it refuse the fixture itself.
        hero.seed = sim::HeroSeed(report.seed, index);
        hero.frames = 2 * kFramesPerHour;
        // The values go by position, and the JSON row keeps that order: level at 0, coins at 1,
        // experience at 6 and the five item counts by grade at 8. The damage cases address them by
        // these numbers.
        sim::HourSample first{3, 120, 1, 40, 5, 6, 900, 1500, {2, 0, 3, 1, 0}};
        sim::HourSample second{5, 300, 2, 85, 9, 11, 2400, 3900, {3, 1, 4, 2, 0}};
        hero.hours = {first, second};
        // Seconds of play, which may not pass the 7200 of a two-hour hero.
        hero.levelReachedAt = {{1, 0}, {3, 1700}, {5, 6100}};
        hero.areaReachedAt = {{1, 0}, {2, 5000}};
        hero.actions = {{"StartRun", 130}, {"Sell", 300}};
        // Each call adds to the run's shared tables, so four heroes with one on floor 2 make
        // towerFloors "2":4, the text that the written-twice test looks for. The fights are keyed
        // by map level and hero level, with won and lost counts as the value.
        report.Add(hero, {{{1, 1}, {170, 6}}, {{2, 3}, {90, 4}}}, {{2, 1}, {3, 2}});
    }
    return report;
}

// The fixture's JSON with the member at `pointer` set to the value of `valueText`, read as a file's
// text is (2^70 becomes what the parser makes of it, not what a test could build).
std::string Damaged(const std::string& pointer, const std::string& valueText) {
    Json j = sim::ReportToJson(ShardOfSixHeroes());
    // A pointer to a member that is not there creates it: "/towerFloors/x" adds a key, and
    // "/heroRecords/2/hours/2" appends a third sample to a list of two.
    j[Json::json_pointer(pointer)] = platform::ParseJson(valueText);
    return j.dump();
}

// The JSON text of the fixture's first hero record as the record of hero `index` of the run.
std::string HeroRecordText(int index) {
    Json hero = sim::ReportToJson(ShardOfSixHeroes())["heroRecords"][0];
    hero["index"] = index;
    // The seed moves along with the index; otherwise the reader could refuse the record for its
    // seed and the index check would go untested.
    hero["seed"] = sim::HeroSeed(3, index);
    return hero.dump();
}

// Gives the message of a refusal, or "accepted". Only std::runtime_error counts as a refusal: a
// bare std::invalid_argument or an exception of the JSON library escapes and fails the test.
std::string RefusalOf(const std::string& text) {
    try {
        sim::ReportFromText(text, "shard2.json");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "accepted";
}

TEST(SimReportRead, AReportOfARunReadsBackToTheSameReport) {
    // Comparing the written text covers every member the writer puts out without listing them
    // here. A member it left out would go unnoticed.
    const std::string text = sim::ReportToJson(ShardOfSixHeroes()).dump(1);
    EXPECT_EQ(sim::ReportToJson(sim::ReportFromText(text, "shard2.json")).dump(1), text);
}

// What a real run writes, with the bounds the reader holds it to: a breach on the hero's last frame
// and a replay's only hero with the run's own seed.
TEST(SimReportRead, ReportsOfARunWithABreachAndOfItsReplayReadBackUnchanged) {
    sim::SimOptions options;
    options.heroes = 2;
    // Half an hour is 108000 frames, less than one whole hour, so the reader has to take records
    // without an hourly sample.
    options.hours = 0.5;
    options.threads = 2;
    options.seed = 42;
    options.quiet = true;
    options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    options.plant = sim::HeroOptions::Plant::LostItem;
    options.plantFromHour = 1;
    const Report run = sim::Simulate(options);
    // Without a breach the round trip below would still pass but no longer test the breach bounds.
    ASSERT_TRUE(run.heroes.at(1).breach);
    // The replay is chosen by the hero's own seed, not by an index. The plant stays in the
    // options, so the second run is played under the same conditions.
    options.replay = run.heroes.at(1).seed;
    const Report replay = sim::Simulate(options);
    for (const Report* report : {&run, &replay}) {
        const std::string text = sim::ReportToJson(*report).dump(1);
        EXPECT_EQ(sim::ReportToJson(sim::ReportFromText(text, "run.json")).dump(1), text);
    }
}

// Each case damages one member of a fresh fixture. Some need two steps to follow: 300000 frames
// hold one whole hour (300000 / 216000), so two samples are too many. Breach hours count from 1,
// so frame 432000 lies in hour 432000 / 216000 + 1 = 3, even in a two-hour run. A run seed of 4 is
// a good seed in itself, and the refusal falls on the first hero, whose seed was made from 3.
TEST(SimReportRead, ADamagedMemberIsRefusedNamingTheFileAndTheMember) {
    struct Case {
        const char* pointer;
        std::string value;
        const char* says;  // after "shard2.json: "
    };
    // Every row is well formed, so the length of the list is all there is to refuse.
    std::string twoThousandHours = "[";
    for (int h = 0; h < 2000; ++h)
        twoThousandHours += std::string(h ? "," : "") + "[5, 300, 2, 85, 9, 11, 2400, 3900, [3, 1, 4, 2, 0]]";
    twoThousandHours += "]";
    // An index passes two checks: -1 already fails the range of the field, while 6 and 99 fit an
    // int and fail against the run's six heroes. Counts are tried one past their limit, as
    // 2147483648 for an int.
    const Case cases[] = {
        // A hero of another run, or no whole number at all.
        {"/heroRecords/3/index", "99", "heroRecords[3].index: 99 is not a hero of this 6-hero run"},
        {"/heroRecords/3/index", "6", "heroRecords[3].index: 6 is not a hero of this 6-hero run"},
        {"/heroRecords/3/index", "-1", "heroRecords[3].index: -1 is outside 0 … 2147483647"},
        {"/heroRecords/3/index", "1.5e10", "heroRecords[3].index: 1.5000001e+10 is outside 0 … 2147483647"},
        {"/heroRecords/3/index", "2.5", "heroRecords[3].index: 2.5 is not a whole number"},
        {"/heroRecords/3/index", "\"3\"", "heroRecords[3].index: expected a whole number, found \"3\""},
        {"/heroRecords/3", HeroRecordText(0), "heroRecords[3].index: hero 0 is in the report twice"},
        // Counts that do not fit their field.
        {"/heroRecords/0/hours/1/1", "1180591620717411303424",
         "heroRecords[0].hours[1][1] (coins): 1.1805916e+21 is outside 0 … 2147483647"},
        {"/heroRecords/0/hours/1/1", "2147483648",
         "heroRecords[0].hours[1][1] (coins): 2147483648 is outside 0 … 2147483647"},
        {"/heroRecords/0/hours/1/1", "-1",
         "heroRecords[0].hours[1][1] (coins): -1 is outside 0 … 2147483647"},
        {"/heroRecords/0/hours/0/0", "0", "heroRecords[0].hours[0][0] (level): 0 is outside 1 … 2147483647"},
        {"/heroRecords/0/hours/0/8/4", "-2", "heroRecords[0].hours[0][8][4]: -2 is outside 0 … 2147483647"},
        {"/heroRecords/0/hours/0/8", "[1, 2, 3]",
         "heroRecords[0].hours[0][8] (items by grade): expected a list of 5, found 3 members"},
        {"/heroRecords/0/hours/0", "[1, 2]",
         "heroRecords[0].hours[0]: expected a list of 9, found 2 members"},
        {"/heroRecords/1/actions/StartRun", "9223372036854775808",
         "heroRecords[1].actions.StartRun: 9223372036854775808 is outside 0 … 9223372036854775807"},
        {"/heroRecords/1/actions/StartRun", "-5", "heroRecords[1].actions.StartRun: -5 is outside 0 … "},
        {"/heroRecords/1/hours/0/6", "9.3e18",
         "heroRecords[1].hours[0][6] (experience): 9.3e+18 is outside 0 … "},
        // More than the run's hours.
        {"/heroRecords/2/hours", twoThousandHours,
         "heroRecords[2].hours: 2000 hourly samples for 2 whole hours played (432000 frames)"},
        {"/heroRecords/2/hours/2", "[5, 300, 2, 85, 9, 11, 2400, 3900, [3, 1, 4, 2, 0]]",
         "heroRecords[2].hours: 3 hourly samples for 2 whole hours played (432000 frames)"},
        {"/heroRecords/2/frames", "432001", "heroRecords[2].frames: 432001 is outside 0 … 432000"},
        {"/heroRecords/2/frames", "300000",
         "heroRecords[2].hours: 2 hourly samples for 1 whole hours played"},
        {"/heroRecords/2/levelReachedAt/5", "7201",
         "heroRecords[2].levelReachedAt.5: 7201 is outside 0 … 7200"},
        // Seeds: whole numbers 0 … 2^64 - 1 written as integers, a hero's made from the run's.
        {"/seed", "18446744073709551616", "seed: 1.8446744e+19 is not a seed"},
        {"/seed", "-1", "seed: -1 is not a seed"},
        {"/seed", "3.0", "seed: 3.0 is not a seed"},
        {"/seed", "4", "heroRecords[0].seed: "},
        {"/heroRecords/1/seed", "7", "heroRecords[1].seed: 7 is not the seed of hero 1 of a run of seed 3"},
        // The run's own options.
        {"/heroes", "0", "heroes: 0 is outside 1 … 2147483647"},
        {"/heroes", "2147483648", "heroes: 2147483648 is outside 1 … 2147483647"},
        {"/hours", "0", "hours: 0 is not a number of hours above 0 and at most 10000"},
        {"/hours", "10001", "hours: 10001 is not a number of hours above 0 and at most 10000"},
        {"/hours", "\"2\"", "hours: \"2\" is not a number of hours"},
        {"/policy", "[]", "policy: expected an object, found []"},
        {"/heroesPlayed", "3", "heroesPlayed: 3 but the report holds 4 hero records"},
        {"/format", "\"gloomhold-sim 2\"", "not a simulation report"},
        // Keys exactly as the writer writes them.
        {"/towerFloors/x", "1", "towerFloors.x: \"x\" is not a whole number written as a key"},
        {"/towerFloors/02", "1", "towerFloors.02: \"02\" is not a whole number written as a key"},
        {"/towerFloors/ 2", "1", "towerFloors. 2: \" 2\" is not a whole number written as a key"},
        {"/towerFloors/2x", "1", "towerFloors.2x: \"2x\" is not a whole number written as a key"},
        {"/towerFloors/+2", "1", "towerFloors.+2: \"+2\" is not a whole number written as a key"},
        {"/towerFloors/-1", "1", "towerFloors.-1: \"-1\" is below 0"},
        {"/towerFloors/99999999999", "1",
         "towerFloors.99999999999: \"99999999999\" is outside 0 … 2147483647"},
        {"/towerFloors/2", "9223372036854775808", "towerFloors.2: 9223372036854775808 is outside 0 … "},
        {"/heroRecords/0/areaReachedAt/0", "0", "heroRecords[0].areaReachedAt.0: \"0\" is below 1"},
        {"/heroRecords/0/levelReachedAt/03", "0", "heroRecords[0].levelReachedAt.03: \"03\" is not a whole"},
        // Fights: four whole numbers, each pair of levels once.
        {"/fights/0/2", "9223372036854775808", "fights[0][2] (won): 9223372036854775808 is outside 0 … "},
        {"/fights/0/1", "1.5e10", "fights[0][1] (hero level): 1.5000001e+10 is outside 1 … 2147483647"},
        {"/fights/0/0", "0", "fights[0][0] (map level): 0 is outside 1 … "},
        {"/fights/1", "[1, 1, 5, 5]", "fights[1]: map level 1 against hero level 1 is listed twice"},
        {"/fights/1", "[1, 1, 5]", "fights[1]: expected a list of 4, found 3 members"},
        // A breach: on the hero's last frame, in that frame's hour.
        {"/heroRecords/2/breach", R"({"hour": 2, "frame": 432000, "what": "x", "lastActions": []})",
         "heroRecords[2].breach.hour: 2 is not the hour of frame 432000, 3"},
        {"/heroRecords/2/breach", R"({"hour": 2, "frame": 400000, "what": "x", "lastActions": []})",
         "heroRecords[2].breach.frame: 400000 is not the hero's last frame, 432000"},
        {"/heroRecords/2/breach", R"({"hour": 3, "frame": 432000, "what": 5, "lastActions": []})",
         "heroRecords[2].breach.what: expected a text, found 5"},
        {"/heroRecords/2/breach", R"({"hour": 3, "frame": 432000, "what": "x"})",
         "heroRecords[2].breach: no \"lastActions\""},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters, or the list of 2000 hours would flood the trace.
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.substr(0, 80));
        const std::string refusal = RefusalOf(Damaged(c.pointer, c.value));
        // rfind from position 0 asks whether the refusal starts with the text, so a case may leave
        // off the end of a long message.
        EXPECT_EQ(refusal.rfind(std::string("shard2.json: ") + c.says, 0), 0u) << refusal;
    }
}

// The other side of the limits above: hero 5 is the last of six, 7200 is the last second of two
// hours, and a breach at frame 432000 belongs to hour 3. Counts such as 12.0 and 6.0 are taken as
// whole numbers, whereas a seed written 3.0 is refused.
TEST(SimReportRead, TheLargestValuesARunCanWriteAreTaken) {
    struct Case {
        const char* pointer;
        std::string value;
    };
    for (const Case& c :
         {Case{"/heroRecords/3", HeroRecordText(5)}, Case{"/heroRecords/0/hours/1/1", "2147483647"},
          Case{"/heroRecords/1/actions/StartRun", "9223372036854775807"},
          Case{"/heroRecords/1/actions/StartRun", "12.0"}, Case{"/towerFloors/0", "4"},
          Case{"/heroRecords/2/levelReachedAt/5", "7200"}, Case{"/heroes", "6.0"},
          Case{"/heroRecords/2/breach",
               R"({"hour": 3, "frame": 432000, "what": "x", "lastActions": ["y"]})"}}) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.substr(0, 80));
        EXPECT_EQ(RefusalOf(Damaged(c.pointer, c.value)), "accepted");
    }
}

// The text with the `nth` (from 0) occurrence of `what` written as `with`.
std::string Rewritten(std::string text, const std::string& what, const std::string& with, int nth = 0) {
    // `what` must occur more than `nth` times. If it occurs nowhere, replace is given npos and
    // throws std::out_of_range, so a changed fixture cannot slip through as unspoilt text.
    std::size_t at = text.find(what);
    for (int i = 0; i < nth; ++i)
        at = text.find(what, at + 1);
    return text.replace(at, what.size(), with);
}

TEST(SimReportRead, AMemberWrittenTwiceIsRefusedNotFolded) {
    // A Json object holds one value per key, so Damaged cannot make a duplicate; it has to be
    // written into the text. The dump has no indent because the patterns below contain no spaces.
    const std::string text = sim::ReportToJson(ShardOfSixHeroes()).dump();
    struct Case {
        const char* what;
        const char* with;
        int nth;
        const char* says;
    };
    // The second {"Sell":300, belongs to the second record, hence heroRecords[1] in the message.
    // The run's total for Sell is 1200 and does not match, nor do the heroes' own seeds match
    // "seed":3.
    for (const Case& c :
         {Case{R"("towerFloors":{"2":4,)", R"("towerFloors":{"2":4,"2":4,)", 0,
               "shard2.json: towerFloors.2: written twice"},
          Case{R"({"Sell":300,)", R"({"Sell":300,"Sell":300,)", 1,
               "shard2.json: heroRecords[1].actions.Sell: written twice"},
          Case{R"("seed":3,)", R"("seed":3,"seed":3,)", 0, "shard2.json: seed: written twice"}}) {
        SCOPED_TRACE(c.with);
        EXPECT_EQ(RefusalOf(Rewritten(text, c.what, c.with, c.nth)), c.says);
    }
}

TEST(SimReportRead, TextThatIsNotAReportIsRefusedNamingTheFile) {
    // Nothing at all, text cut short, JSON that is no object, and an object with the right format
    // and no other member.
    for (const char* text : {"", "{\"format\": ", "[1, 2]", "{\"format\": \"gloomhold-sim 1\"}"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RefusalOf(text).rfind("shard2.json: ", 0), 0u) << RefusalOf(text);
    }
    // The format is accepted here, so the first member missed is the one named.
    EXPECT_EQ(RefusalOf("{\"format\": \"gloomhold-sim 1\"}"), "shard2.json: no \"heroes\"");
}

}  // namespace

namespace {

// The fixture in two shards as read from their files: heroes 0 and 1 in a.json, 2 and 4 in b.json.
std::pair<Report, Report> TwoShards(const std::function<void(Report&)>& damageEach = {}) {
    // Both start as the whole fixture; `a` keeps the first two records and `b` the last two.
    Report a = ShardOfSixHeroes(), b = ShardOfSixHeroes();
    a.heroes.erase(a.heroes.begin() + 2, a.heroes.end());
    b.heroes.erase(b.heroes.begin(), b.heroes.begin() + 2);
    // A merge adds these tables up, so leaving them in both shards would count each fight and
    // floor twice: floor 2 would come to 8 instead of 4.
    b.fights.clear();  // the whole run's tables, all in a.json
    b.towerFloors.clear();
    if (damageEach) {
        // The damage is done before writing and reading, so it must be something the reader
        // accepts.
        damageEach(a);
        damageEach(b);
    }
    // Reading gives each report the file name that the merge's refusals quote.
    return {sim::ReportFromText(sim::ReportToJson(a).dump(), "a.json"),
            sim::ReportFromText(sim::ReportToJson(b).dump(), "b.json")};
}

TEST(SimMerge, ShardsReadFromTheirFilesMergeIntoTheWhole) {
    const auto [a, b] = TwoShards();
    // The shards go in back to front to show that the order of the files does not matter. The
    // whole fixture passes through a merge as well, so both sides are treated alike.
    EXPECT_EQ(sim::ReportToJson(sim::MergeReports({b, a})).dump(),
              sim::ReportToJson(sim::MergeReports({ShardOfSixHeroes()})).dump());
}

TEST(SimMerge, SumsOfCountsSaturateInsteadOfWrapping) {
    const auto [a, b] = TwoShards([](Report& shard) {
        // In b.json, whose tables were cleared, this creates the entry. Both shards then hold the
        // largest count, and a plain sum of the two would wrap to -2.
        shard.fights[{1, 1}] = {kMost, kMost};
        shard.towerFloors[2] = kMost;
        shard.heroes.front().actions["StartRun"] = kMost;
    });
    const Report merged = sim::MergeReports({a, b});
    EXPECT_EQ(merged.fights.at({1, 1}).won, kMost);
    EXPECT_EQ(merged.fights.at({1, 1}).lost, kMost);
    EXPECT_EQ(merged.towerFloors.at(2), kMost);
    const Json summary = sim::ReportToJson(merged)["summary"];
    EXPECT_EQ(summary["actions"]["StartRun"].get<long long>(), kMost);
    const Json& first = summary["winRate"][0];
    // Won plus lost is itself a sum past the limit and has to stop there too.
    EXPECT_EQ(first["fights"].get<long long>(), kMost);
    // Half of the fights were won. Dividing by the saturated total would give 100 instead, so the
    // share must not be worked out from the `fights` value above.
    EXPECT_EQ(first["winPercent"].get<long long>(), 50);
    EXPECT_NE(sim::SummaryTable(merged).find("StartRun 9223372036854775807"), std::string::npos);
}

TEST(SimMerge, ARefusalNamesTheFilesThatDisagree) {
    struct Case {
        const char* name;
        std::function<void(Report&)> damage;  // to b.json after it is read
        const char* says;
    };
    // These are the merge's own checks, so `b` is changed after reading: with seed 4 in the file,
    // the reader would already refuse the heroes' seeds. Hero 1 makes a duplicate because a.json
    // holds heroes 0 and 1.
    const Case cases[] = {
        {"heroes", [](Report& b) { b.heroesTotal = 7; },
         "b.json: heroes: 7 but a.json has 6 (a report of another simulation)"},
        {"hours", [](Report& b) { b.hours = 3; }, "b.json: hours: 3.0 but a.json has 2.0"},
        {"seed", [](Report& b) { b.seed = 4; }, "b.json: seed: 4 but a.json has 3"},
        {"policy", [](Report& b) { b.policy["sell"]["backpack_above"] = 7; }, "b.json: policy: {\"fight\""},
        {"a hero twice", [](Report& b) { b.heroes.front().index = 1; }, "b.json: hero 1 is also in a.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not const, unlike in the tests above, since the case changes `b`; new shards each round
        // keep the cases apart.
        auto [a, b] = TwoShards();
        c.damage(b);
        try {
            sim::MergeReports({a, b});
            ADD_FAILURE() << "merged";
        } catch (const std::runtime_error& e) {
            // Only the start is compared, as the policy refusal goes on to quote the policy's
            // JSON.
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
}

}  // namespace
