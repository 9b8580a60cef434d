// Reading a simulator report back, as `sim merge` does, with the strictness of a save: every member
// must be one a run of the report's own options could have written, and a refusal names the file,
// the member and the problem. The bounds come from the run: heroes of its count, samples and seconds
// within its hours, counts that fit their fields, seeds as the whole numbers the writer writes.
// Writing the report and merging shards stay in SimReport.cpp.
//
// Sections: messages · numbers · keys · hero records · members written twice · the report
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Sim/SimReport.h"

namespace sim {

using platform::Json;

namespace {

// A hero plays 60 frames to the second of game time.
constexpr std::uint64_t kFramesPerSecond = 60;
constexpr std::uint64_t kFramesPerHour = 3600 * kFramesPerSecond;
constexpr long long kMostCount = std::numeric_limits<long long>::max();

// ---- messages ------------------------------------------------------------------------------

class ReportReader {
public:
    explicit ReportReader(const std::string& source) : source_(source) {}

    [[noreturn]] void Fail(const std::string& at, const std::string& problem) const {
        throw std::runtime_error(source_ + ": " + (at.empty() ? "" : at + ": ") + problem);
    }

    Report Read(const Json& j) const;

private:
    // ---- numbers ----

    // A whole number in lo … hi. Like a save, a whole number written as 3.0 reads as 3; a fraction,
    // a number outside the range or anything else is refused rather than converted.
    long long Whole(const Json& v, const std::string& at, long long lo, long long hi) const {
        if (v.is_number_integer() && !v.is_number_unsigned()) {
            const long long value = v.get<std::int64_t>();
            if (value < lo || value > hi) OutOfRange(v, at, lo, hi);
            return value;
        }
        if (v.is_number_unsigned()) {
            const std::uint64_t value = v.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(hi) || static_cast<long long>(value) < lo)
                OutOfRange(v, at, lo, hi);
            return static_cast<long long>(value);
        }
        if (v.is_number_float()) {
            const double value = v.get<double>();
            if (!std::isfinite(value) || std::trunc(value) != value)
                Fail(at, platform::JsonExcerpt(v) + " is not a whole number");
            // Compared as doubles before any conversion: 1.5e10 must not reach an int, nor 2^63 a
            // long long.
            constexpr double kPastLongLong = 9223372036854775808.0;
            if (value < static_cast<double>(lo) || value > static_cast<double>(hi) || value >= kPastLongLong)
                OutOfRange(v, at, lo, hi);
            const auto whole = static_cast<long long>(value);
            if (whole < lo || whole > hi) OutOfRange(v, at, lo, hi);
            return whole;
        }
        Fail(at, "expected a whole number, found " + platform::JsonExcerpt(v));
    }

    int WholeInt(const Json& v, const std::string& at, int lo, int hi = INT_MAX) const {
        return static_cast<int>(Whole(v, at, lo, hi));
    }

    long long Count(const Json& v, const std::string& at) const { return Whole(v, at, 0, kMostCount); }

    [[noreturn]] void OutOfRange(const Json& v, const std::string& at, long long lo, long long hi) const {
        Fail(at, platform::JsonExcerpt(v) + " is outside " + std::to_string(lo) + " … " + std::to_string(hi));
    }

    // A seed is all 64 bits of a whole number and the writer writes it as a JSON integer; a float
    // (the JSON type keeps single precision) cannot carry one, so none is taken.
    std::uint64_t Seed(const Json& v, const std::string& at) const {
        if (v.is_number_unsigned()) return v.get<std::uint64_t>();
        if (v.is_number_integer() && v.get<std::int64_t>() >= 0)
            return static_cast<std::uint64_t>(v.get<std::int64_t>());
        Fail(at, platform::JsonExcerpt(v) + " is not a seed (a whole number 0 … 18446744073709551615)");
    }

    // ---- members ----

    const Json& Member(const Json& object, const std::string& at, const char* name) const {
        const auto found = object.find(name);
        if (found == object.end()) Fail(at, std::string("no \"") + name + "\"");
        return *found;
    }

    const Json& Object(const Json& v, const std::string& at) const {
        if (!v.is_object()) Fail(at, "expected an object, found " + platform::JsonExcerpt(v));
        return v;
    }

    const Json& Array(const Json& v, const std::string& at) const {
        if (!v.is_array()) Fail(at, "expected a list, found " + platform::JsonExcerpt(v));
        return v;
    }

    const Json& ArrayOf(const Json& v, const std::string& at, std::size_t size) const {
        Array(v, at);
        if (v.size() != size)
            Fail(at, "expected a list of " + std::to_string(size) + ", found " + std::to_string(v.size()) +
                         " members");
        return v;
    }

    std::string Text(const Json& v, const std::string& at) const {
        if (!v.is_string()) Fail(at, "expected a text, found " + platform::JsonExcerpt(v));
        return v.get<std::string>();
    }

    // ---- keys ----

    // A number that keys a table, exactly as the writer writes it: "7", never "07", " 7", "+7" or
    // "7x", so no two keys of a file fold into one entry.
    int NumberKey(const std::string& key, const std::string& at, int lo) const {
        int value = 0;
        const char* end = key.data() + key.size();
        const auto [stop, error] = std::from_chars(key.data(), end, value);
        if (error == std::errc::result_out_of_range && stop == end)
            Fail(at, "\"" + key + "\" is outside " + std::to_string(lo) + " … " + std::to_string(INT_MAX));
        if (error != std::errc() || stop != end || std::to_string(value) != key)
            Fail(at, "\"" + key + "\" is not a whole number written as a key");
        if (value < lo) Fail(at, "\"" + key + "\" is below " + std::to_string(lo));
        return value;
    }

    // level or area -> the second of game time it was reached, within the hero's own play.
    std::map<int, long long> ReachedAt(const Json& v, const std::string& at, long long lastSecond) const {
        std::map<int, long long> times;
        for (const auto& [key, second] : Object(v, at).items()) {
            const std::string here = at + "." + key;
            times[NumberKey(key, here, 1)] = Whole(second, here, 0, lastSecond);
        }
        return times;
    }

    // ---- hero records ----

    HourSample Sample(const Json& v, const std::string& at) const {
        ArrayOf(v, at, 9);
        // The checks keep every counter at zero or above on every frame; a hero starts at level 1 in
        // area 1.
        HourSample s;
        s.level = WholeInt(v[0], at + "[0] (level)", 1);
        s.coins = WholeInt(v[1], at + "[1] (coins)", 0);
        s.area = WholeInt(v[2], at + "[2] (area)", 1);
        s.runsWon = WholeInt(v[3], at + "[3] (runs won)", 0);
        s.runsLost = WholeInt(v[4], at + "[4] (runs lost)", 0);
        s.deaths = WholeInt(v[5], at + "[5] (deaths)", 0);
        s.experience = Count(v[6], at + "[6] (experience)");
        s.coinsGained = Count(v[7], at + "[7] (coins gained)");
        const Json& grades = ArrayOf(v[8], at + "[8] (items by grade)", s.itemsByGrade.size());
        for (std::size_t g = 0; g < s.itemsByGrade.size(); ++g)
            s.itemsByGrade[g] = WholeInt(grades[g], at + "[8][" + std::to_string(g) + "]", 0);
        return s;
    }

    HeroRecord Hero(const Json& v, const std::string& at, const Report& report) const {
        Object(v, at);
        HeroRecord hero;
        hero.index = WholeInt(Member(v, at, "index"), at + ".index", 0);
        if (hero.index >= report.heroesTotal)
            Fail(at + ".index", std::to_string(hero.index) + " is not a hero of this " +
                                    std::to_string(report.heroesTotal) + "-hero run");
        hero.seed = Seed(Member(v, at, "seed"), at + ".seed");
        // A hero's seed is made from the run's; a replay plays the run's seed itself as its only hero.
        const bool replay = report.heroesTotal == 1 && hero.seed == report.seed;
        if (hero.seed != HeroSeed(report.seed, hero.index) && !replay)
            Fail(at + ".seed", std::to_string(hero.seed) + " is not the seed of hero " +
                                   std::to_string(hero.index) + " of a run of seed " +
                                   std::to_string(report.seed));
        // The run stops a hero after its hours' frames (hours × 3600 × 60, rounded). The report keeps
        // the hours in single precision, so the bound takes the next float up: the hours asked for
        // lie within half a step of the stored value.
        const double hoursAbove =
            std::nextafter(static_cast<float>(report.hours), std::numeric_limits<float>::max());
        const auto mostFrames =
            static_cast<long long>(hoursAbove * static_cast<double>(kFramesPerHour) + 0.5);
        hero.frames =
            static_cast<std::uint64_t>(Whole(Member(v, at, "frames"), at + ".frames", 0, mostFrames));
        // A sample is taken at the end of each whole hour played.
        const Json& hours = Array(Member(v, at, "hours"), at + ".hours");
        const std::uint64_t mostSamples = hero.frames / kFramesPerHour;
        if (hours.size() > mostSamples)
            Fail(at + ".hours", std::to_string(hours.size()) + " hourly samples for " +
                                    std::to_string(mostSamples) + " whole hours played (" +
                                    std::to_string(hero.frames) + " frames)");
        for (std::size_t h = 0; h < hours.size(); ++h)
            hero.hours.push_back(Sample(hours[h], at + ".hours[" + std::to_string(h) + "]"));
        const auto lastSecond = static_cast<long long>(hero.frames / kFramesPerSecond);
        hero.levelReachedAt = ReachedAt(Member(v, at, "levelReachedAt"), at + ".levelReachedAt", lastSecond);
        hero.areaReachedAt = ReachedAt(Member(v, at, "areaReachedAt"), at + ".areaReachedAt", lastSecond);
        for (const auto& [name, count] : Object(Member(v, at, "actions"), at + ".actions").items())
            hero.actions[name] = Count(count, at + ".actions." + name);
        hero.breach = Stop(Member(v, at, "breach"), at + ".breach", hero.frames, mostFrames);
        hero.botError = Stop(Member(v, at, "botError"), at + ".botError", hero.frames, mostFrames);
        // The first of them stops the hero: there is no second.
        if (hero.breach && hero.botError)
            Fail(at + ".botError", "a hero stopped by a breach has no bot error as well");
        hero.tally = Tally(Member(v, at, "tally"), at + ".tally", hero);
        return hero;
    }

    // A breach or a bot error: either stops the hero on the frame it is found, in the hour that frame
    // is in. Nothing (null) for a hero it did not stop.
    std::optional<Breach> Stop(const Json& b, const std::string& here, std::uint64_t frames,
                               long long mostFrames) const {
        if (b.is_null()) return std::nullopt;
        Object(b, here);
        Breach stop;
        const auto last = static_cast<long long>(frames);
        if (Whole(Member(b, here, "frame"), here + ".frame", 0, mostFrames) != last)
            Fail(here + ".frame", platform::JsonExcerpt(b["frame"]) + " is not the hero's last frame, " +
                                      std::to_string(last));
        stop.frame = frames;
        const int hour = static_cast<int>(stop.frame / kFramesPerHour) + 1;
        if (WholeInt(Member(b, here, "hour"), here + ".hour", 1) != hour)
            Fail(here + ".hour", platform::JsonExcerpt(b["hour"]) + " is not the hour of frame " +
                                     std::to_string(last) + ", " + std::to_string(hour));
        stop.hour = hour;
        stop.what = Text(Member(b, here, "what"), here + ".what");
        const Json& lines = Array(Member(b, here, "lastActions"), here + ".lastActions");
        for (std::size_t i = 0; i < lines.size(); ++i)
            stop.lastActions.push_back(Text(lines[i], here + ".lastActions[" + std::to_string(i) + "]"));
        return stop;
    }

    // ---- the tally of a hero's play ----

    // One sample beside each hourly sample, or none for a record made without a tally (a tool's);
    // runs won never more than runs tried.
    HeroTally Tally(const Json& v, const std::string& at, const HeroRecord& hero) const {
        Object(v, at);
        HeroTally tally;
        const Json& hours = Array(Member(v, at, "hours"), at + ".hours");
        if (!hours.empty() && hours.size() != hero.hours.size())
            Fail(at + ".hours", std::to_string(hours.size()) + " samples beside " +
                                    std::to_string(hero.hours.size()) + " hourly samples");
        for (std::size_t h = 0; h < hours.size(); ++h) {
            const std::string here = at + ".hours[" + std::to_string(h) + "]";
            const Json& t = ArrayOf(hours[h], here, 10);
            TallySample s;
            s.attributePoints = WholeInt(t[0], here + "[0] (attribute points)", 0);
            s.skillPoints = WholeInt(t[1], here + "[1] (skill points)", 0);
            s.life = WholeInt(t[2], here + "[2] (life)", 0);
            s.attack = WholeInt(t[3], here + "[3] (attack)", 0);
            s.armour = WholeInt(t[4], here + "[4] (armour)", INT_MIN);
            s.lootCoins = Count(t[5], here + "[5] (coins from runs)");
            s.saleCoins = Count(t[6], here + "[6] (coins from sales)");
            s.spentCoins = Whole(t[7], here + "[7] (coins spent)", LLONG_MIN, LLONG_MAX);
            s.towerFloors = Count(t[8], here + "[8] (tower floors)");
            s.strongWon = Count(t[9], here + "[9] (boss and special runs won)");
            tally.hours.push_back(s);
        }
        for (const auto& [key, runs] : Object(Member(v, at, "strongByArea"), at + ".strongByArea").items()) {
            const std::string here = at + ".strongByArea." + key;
            const Json& r = ArrayOf(runs, here, 4);
            StrongRuns s{Count(r[0], here + "[0] (bosses tried)"), Count(r[1], here + "[1] (bosses won)"),
                         Count(r[2], here + "[2] (specials tried)"),
                         Count(r[3], here + "[3] (specials won)")};
            if (s.bossWon > s.bossTried || s.specialWon > s.specialTried)
                Fail(here, "more runs won than tried");
            tally.strongByArea[NumberKey(key, here, 1)] = s;
        }
        for (const auto& [key, deaths] :
             Object(Member(v, at, "deathsByArea"), at + ".deathsByArea").items()) {
            const std::string here = at + ".deathsByArea." + key;
            tally.deathsByArea[NumberKey(key, here, 1)] = Count(deaths, here);
        }
        return tally;
    }

    const std::string& source_;
};

// ---- members written twice -----------------------------------------------------------------

// The JSON type keeps one member of a name and drops the others without a word, so a table whose key
// is written twice would lose runs. A pass of the parser's events over the text finds such a name
// first, with the member it is in.
class TwiceWrittenMembers : public nlohmann::json_sax<Json> {
public:
    std::optional<std::string> found;  // the path of the first member written twice

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        open_.push_back({true, {}, {}, 0});
        return true;
    }
    bool key(string_t& name) override {
        Level& object = open_.back();
        object.key = name;
        if (!object.names.insert(name).second) {
            found = Path();
            return false;
        }
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        open_.push_back({false, {}, {}, 0});
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    struct Level {
        bool object;
        std::set<std::string> names;
        std::string key;     // in an object: the member being read
        std::size_t at = 0;  // in a list: the place of the next value
    };
    bool Value() {
        if (!open_.empty() && !open_.back().object) ++open_.back().at;
        return true;
    }
    bool Close() {
        open_.pop_back();
        return Value();
    }
    std::string Path() const {
        std::string path;
        for (const Level& level : open_) {
            if (level.object) {
                path += (path.empty() ? "" : ".") + level.key;
            } else {
                path += "[" + std::to_string(level.at) + "]";
            }
        }
        return path;
    }
    std::vector<Level> open_;
};

// ---- the report ----------------------------------------------------------------------------

Report ReportReader::Read(const Json& j) const {
    if (!j.is_object() || !j.contains("format") || j["format"] != kReportFormat)
        Fail("", "not a simulation report (no \"format\": \"" + std::string(kReportFormat) + "\")");
    Report report;
    report.source = source_;
    report.heroesTotal = WholeInt(Member(j, "", "heroes"), "heroes", 1);
    const Json& hours = Member(j, "", "hours");
    if (!hours.is_number() || !(hours.get<double>() > 0) || hours.get<double>() > kMostHours)
        Fail("hours", platform::JsonExcerpt(hours) + " is not a number of hours above 0 and at most 10000");
    report.hours = hours.get<double>();
    report.seed = Seed(Member(j, "", "seed"), "seed");
    report.policy = Object(Member(j, "", "policy"), "policy");

    for (std::size_t i = 0; const Json& f : Array(Member(j, "", "fights"), "fights")) {
        const std::string at = "fights[" + std::to_string(i++) + "]";
        ArrayOf(f, at, 4);
        const std::pair<int, int> levels{WholeInt(f[0], at + "[0] (map level)", 1),
                                         WholeInt(f[1], at + "[1] (hero level)", 1)};
        const Outcome outcome{Count(f[2], at + "[2] (won)"), Count(f[3], at + "[3] (lost)")};
        if (!report.fights.emplace(levels, outcome).second)
            Fail(at, "map level " + std::to_string(levels.first) + " against hero level " +
                         std::to_string(levels.second) + " is listed twice");
    }
    for (const auto& [key, runs] : Object(Member(j, "", "towerFloors"), "towerFloors").items()) {
        const std::string at = "towerFloors." + key;
        report.towerFloors[NumberKey(key, at, 0)] = Count(runs, at);
    }

    std::set<int> seen;
    const Json& records = Array(Member(j, "", "heroRecords"), "heroRecords");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string at = "heroRecords[" + std::to_string(i) + "]";
        HeroRecord hero = Hero(records[i], at, report);
        if (!seen.insert(hero.index).second)
            Fail(at + ".index", "hero " + std::to_string(hero.index) + " is in the report twice");
        report.heroes.push_back(std::move(hero));
    }
    std::sort(report.heroes.begin(), report.heroes.end(),
              [](const HeroRecord& a, const HeroRecord& b) { return a.index < b.index; });
    // Written from the records' count; a different one means the file was cut or edited.
    if (const auto played = j.find("heroesPlayed"); played != j.end()) {
        const long long count = Whole(*played, "heroesPlayed", 0, report.heroesTotal);
        if (count != static_cast<long long>(records.size()))
            Fail("heroesPlayed", std::to_string(count) + " but the report holds " +
                                     std::to_string(records.size()) + " hero records");
    }
    return report;
}

}  // namespace

Report ReportFromJson(const Json& json, const std::string& source) {
    return ReportReader(source).Read(json);
}

Report ReportFromText(std::string_view text, const std::string& source) {
    Json json;
    try {
        json = platform::ParseJson(text);
    } catch (const Json::exception& e) {
        throw std::runtime_error(source + ": not JSON: " + e.what());
    } catch (const platform::JsonTooDeep& e) {
        throw std::runtime_error(source + ": not a simulation report: " + e.what());
    }
    // Only text that parsed (and so is not nested too deeply) comes this far.
    TwiceWrittenMembers twice;
    Json::sax_parse(text, &twice);
    if (twice.found) throw std::runtime_error(source + ": " + *twice.found + ": written twice");
    return ReportFromJson(json, source);
}

}  // namespace sim
