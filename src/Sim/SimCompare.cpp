// Two reports of the same heroes under two policies: medians, their differences and bootstrap
// intervals, per game hour and for the summary rows. Reading the reports is SimReportReader.cpp's.
#include "Sim/SimCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "Sim/SimChart.h"
#include "Sim/SimReport.h"

namespace sim {

namespace {

using platform::Json;

// The interval's resampling draws from this generator alone, seeded from the row and the measure:
// the same reports give the same intervals, whatever else was compared before.
class SplitMix {
public:
    // Equal seeds give equal sequences, so everything drawn depends on the seed passed here and on
    // the number of draws made before.
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // SplitMix64: the state only steps by an odd constant, so it visits all 2^64 values before
        // repeating, and the shifts and multiplications below scramble a copy of it. Unsigned
        // overflow wraps by definition, which keeps the sequence the same on every platform.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // `n` must not be zero; Compare returns before its first draw when it has no pairs. The
    // remainder favours low results slightly, which does not matter for an `n` tiny beside 2^64.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t state_;
};

// Starting value of the hash in SeedOf. Another value would move the ends of the intervals but
// leave the medians and their difference as they are.
constexpr std::uint64_t kBootstrapSeed = 0x67686F6C64ull;

// An FNV-1a style hash of, for example, "hour 3/coins": each byte is xored in, then multiplied.
// Renaming a row or a measure therefore changes its resampling, and its interval may shift for the
// same reports.
std::uint64_t SeedOf(const std::string& row, const std::string& measure) {
    std::uint64_t h = kBootstrapSeed;
    // Read as unsigned char, so a byte above 127 is not sign-extended into the upper bits of the
    // hash, whatever the platform's plain char is.
    for (unsigned char c : row + "/" + measure)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// The nearest-rank median, as the reports' own percentiles; `values` is reordered.
long long MedianOf(std::vector<long long>& values) {
    std::sort(values.begin(), values.end());
    return Percentile(values, 50);
}

// The value of one hero for a measure; none where the hero has no such value (stopped before).
using Measure = std::function<std::optional<long long>(const HeroRecord&)>;

// Gathers the values of both heroes of each pair, takes the median of each side, then redraws the
// pairs with replacement to see how far the difference of the medians varies.
Difference Compare(const std::vector<std::pair<const HeroRecord*, const HeroRecord*>>& pairs,
                   const Measure& measure, std::uint64_t seed) {
    std::vector<long long> a, b;
    for (const auto& [heroA, heroB] : pairs) {
        const std::optional<long long> va = measure(*heroA), vb = measure(*heroB);
        if (!va || !vb) continue;  // a pair counts only where both heroes played
        a.push_back(*va);
        b.push_back(*vb);
    }
    Difference d;
    d.heroes = a.size();
    // With no pair left the row stays in the result with zeros throughout; `heroes` being 0 is
    // what tells it from a real difference of zero.
    if (a.empty()) return d;
    // MedianOf sorts what it is given. It gets copies, because `a[i]` and `b[i]` must go on
    // belonging to the same pair for the draws below.
    std::vector<long long> sortedA = a, sortedB = b;
    d.medianA = MedianOf(sortedA);
    d.medianB = MedianOf(sortedB);
    // The difference of the medians, not the median of the differences: A 1, 2, 3 against B 5, 2,
    // 4 gives 4 - 2 = 2, though the pairs differ by 4, 0 and 1, whose median is 1.
    d.difference = d.medianB - d.medianA;
    SplitMix random(seed);
    // The drawn buffers are reused: MedianOf leaves them sorted, and the next resample overwrites
    // every element.
    std::vector<long long> diffs, drawnA(a.size()), drawnB(b.size());
    diffs.reserve(kBootstrapResamples);
    for (int r = 0; r < kBootstrapResamples; ++r) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            // One pick serves both sides, so a hero of A is always drawn with its partner in B.
            // Separate picks would lose the pairing and what the two heroes share through their
            // seed.
            const std::size_t pick = random.Below(a.size());
            drawnA[i] = a[pick];
            drawnB[i] = b[pick];
        }
        diffs.push_back(MedianOf(drawnB) - MedianOf(drawnA));
    }
    std::sort(diffs.begin(), diffs.end());
    // 0.025 of 1000 resamples is 25, so `low` is diffs[25] and `high` is diffs[974], with 25
    // values left out on each side. With a single pair all resamples are alike, and both ends
    // equal the difference.
    const auto tail = static_cast<std::size_t>(kBootstrapTail * kBootstrapResamples);
    d.low = diffs[tail];
    d.high = diffs[diffs.size() - 1 - tail];
    return d;
}

// The name does three jobs: label in the table, key in the JSON and part of the seed, so it must
// be unique within a row.
struct NamedMeasure {
    const char* name;
    Measure measure;
};

// A measure of the sample at the end of hour `h` (from 0).
std::vector<NamedMeasure> HourMeasures(std::size_t h) {
    // Wraps a getter so that a hero without a sample for this hour yields no value. `h` and `get`
    // are captured by copy, since the measures are called after this function has returned.
    auto sample = [h](auto get) {
        return [h, get](const HeroRecord& hero) -> std::optional<long long> {
            if (h >= hero.hours.size()) return std::nullopt;
            return get(hero, hero.hours[h]);
        };
    };
    return {
        {"level", sample([](const HeroRecord&, const HourSample& s) { return s.level; })},
        {"coins", sample([](const HeroRecord&, const HourSample& s) { return s.coins; })},
        {"area", sample([](const HeroRecord&, const HourSample& s) { return s.area; })},
        {"runsWon", sample([](const HeroRecord&, const HourSample& s) { return s.runsWon; })},
        {"deaths", sample([](const HeroRecord&, const HourSample& s) { return s.deaths; })},
        {"strongWon", sample([h](const HeroRecord& hero, const HourSample&) -> long long {
             return h < hero.tally.hours.size() ? hero.tally.hours[h].strongWon : 0;
         })},
    };
}

// Over each hero's whole play, scaled to one hour where it says "per hour".
std::vector<NamedMeasure> SummaryMeasures() {
    // A hero that stopped early still counts, by its last sample and its own number of hours. The
    // empty check also keeps the divisions below from dividing by zero. They are whole-number
    // divisions: 7 deaths in 3 hours count as 2.
    auto played = [](auto get) {
        return [get](const HeroRecord& hero) -> std::optional<long long> {
            if (hero.hours.empty()) return std::nullopt;
            return get(hero, static_cast<long long>(hero.hours.size()));
        };
    };
    return {
        {"last level", played([](const HeroRecord& h, long long) { return h.hours.back().level; })},
        {"last area", played([](const HeroRecord& h, long long) { return h.hours.back().area; })},
        {"coins per hour",
         played([](const HeroRecord& h, long long hours) { return h.hours.back().coinsGained / hours; })},
        {"experience per hour",
         played([](const HeroRecord& h, long long hours) { return h.hours.back().experience / hours; })},
        {"runs won per hour",
         played([](const HeroRecord& h, long long hours) { return h.hours.back().runsWon / hours; })},
        {"deaths per hour",
         played([](const HeroRecord& h, long long hours) { return h.hours.back().deaths / hours; })},
        {"boss and special runs won", played([](const HeroRecord& h, long long) -> long long {
             return h.tally.hours.empty() ? 0 : h.tally.hours.back().strongWon;
         })},
    };
}

ComparedRow CompareRow(const std::string& name, const std::vector<NamedMeasure>& measures,
                       const std::vector<std::pair<const HeroRecord*, const HeroRecord*>>& pairs) {
    ComparedRow row;
    row.name = name;
    for (const NamedMeasure& m : measures)
        row.measures.push_back({m.name, Compare(pairs, m.measure, SeedOf(name, m.name))});
    return row;
}

std::string NameOf(const Report& report, const char* fallback) {
    return report.source.empty() ? fallback : report.source;
}

Json DifferenceToJson(const Difference& d) {
    return Json{{"heroes", d.heroes},         {"medianA", d.medianA}, {"medianB", d.medianB},
                {"difference", d.difference}, {"low", d.low},         {"high", d.high}};
}

Json RowsToJson(const std::vector<ComparedRow>& rows) {
    // Created as an array, so that no rows still give an empty list; the array also keeps the rows
    // in order.
    Json list = Json::array();
    for (const ComparedRow& row : rows) {
        Json measures = Json::object();
        for (const ComparedMeasure& m : row.measures)
            measures[m.name] = DifferenceToJson(m.difference);
        list.push_back(Json{{"row", row.name}, {"measures", std::move(measures)}});
    }
    return list;
}

}  // namespace

Comparison CompareReports(const Report& a, const Report& b) {
    const std::string nameA = NameOf(a, "report A"), nameB = NameOf(b, "report B");
    // Always throws, so the checks below run on only while the reports agree. B is named first, as
    // the report that does not fit A.
    auto refuse = [&](const std::string& what, const std::string& inA, const std::string& inB) {
        throw std::runtime_error(
            nameB + ": " + what + " " + inB + " but " + nameA + " has " + inA +
            ": a comparison needs the same heroes (seed, heroes and hours) under both policies");
    };
    if (a.heroesTotal != b.heroesTotal)
        refuse("heroes", std::to_string(a.heroesTotal), std::to_string(b.heroesTotal));
    // "%g" writes 8 hours as "8" and half an hour as "0.5", where std::to_string would add
    // trailing zeros.
    auto hoursText = [](double hours) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", hours);
        return std::string(text);
    };
    if (a.hours != b.hours) refuse("hours", hoursText(a.hours), hoursText(b.hours));
    if (a.seed != b.seed) refuse("seed", std::to_string(a.seed), std::to_string(b.seed));
    Comparison c;
    c.fileA = nameA;
    c.fileB = nameB;
    // Points into the heroes of `a` and `b`, which stay unchanged and alive for the whole call;
    // the Comparison returned holds no pointers to them.
    std::vector<std::pair<const HeroRecord*, const HeroRecord*>> pairs;
    std::size_t hours = 0;
    for (const HeroRecord& heroA : a.heroes) {
        // The binary search needs B's heroes in ascending order of index. A's may come in any
        // order.
        const auto heroB = std::lower_bound(b.heroes.begin(), b.heroes.end(), heroA.index,
                                            [](const HeroRecord& h, int index) { return h.index < index; });
        // Heroes found in only one report are passed over, and the stop counts below leave them
        // out too.
        if (heroB == b.heroes.end() || heroB->index != heroA.index) continue;
        pairs.emplace_back(&heroA, &*heroB);
        if (StoppedEarly(heroA, a.hours)) ++c.stoppedA;
        if (StoppedEarly(*heroB, b.hours)) ++c.stoppedB;
        // The longest play of any paired hero sets the number of rows. If one pair played 3 hours
        // in A and 5 in B, there are five rows, and that pair is missing from the last two.
        hours = std::max({hours, heroA.hours.size(), heroB->hours.size()});
    }
    if (pairs.empty()) throw std::runtime_error(nameA + " and " + nameB + " have no hero in common");
    c.pairs = pairs.size();
    for (std::size_t h = 0; h < hours; ++h)
        c.hours.push_back(CompareRow("hour " + std::to_string(h + 1), HourMeasures(h), pairs));
    c.summary.push_back(CompareRow("summary", SummaryMeasures(), pairs));
    return c;
}

Json ComparisonToJson(const Comparison& c) {
    return Json{{"format", "gloomhold-sim-compare 1"},
                {"a", c.fileA},
                {"b", c.fileB},
                {"heroes", c.pairs},
                {"stoppedA", c.stoppedA},
                {"stoppedB", c.stoppedB},
                {"resamples", kBootstrapResamples},
                {"interval", 1 - 2 * kBootstrapTail},
                {"perHour", RowsToJson(c.hours)},
                {"summary", RowsToJson(c.summary)}};
}

std::string ComparisonTable(const Comparison& c) {
    std::ostringstream out;
    out << "A: " << c.fileA << "\nB: " << c.fileB << "\n"
        << WholeNumber(static_cast<long long>(c.pairs)) << " heroes in both (same seeds)";
    if (c.stoppedA || c.stoppedB)
        out << "; stopped early: " << c.stoppedA << " in A, " << c.stoppedB
            << " in B (each row stands on the pairs still playing in both)";
    out << "\nmedian A, median B, difference B-A [95% bootstrap interval, " << kBootstrapResamples
        << " resamples of the heroes in pairs]\n";
    auto cell = [](const Difference& d) {
        return WholeNumber(d.medianA) + " " + WholeNumber(d.medianB) + " " + (d.difference > 0 ? "+" : "") +
               WholeNumber(d.difference) + " [" + WholeNumber(d.low) + ", " + WholeNumber(d.high) + "]";
    };
    auto rows = [&](const std::vector<ComparedRow>& list) {
        // The first measure's count can stand for the row because all measures of a row leave out
        // a hero on the same condition. A measure with a condition of its own would need its own
        // count.
        for (const ComparedRow& row : list) {
            out << row.name << " (" << (row.measures.empty() ? 0 : row.measures.front().difference.heroes)
                << " heroes)\n";
            for (const ComparedMeasure& m : row.measures) {
                char line[256];
                std::snprintf(line, sizeof line, "  %-26s %s\n", m.name.c_str(), cell(m.difference).c_str());
                out << line;
            }
        }
    };
    rows(c.hours);
    rows(c.summary);
    return out.str();
}

}  // namespace sim
