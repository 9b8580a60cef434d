#pragma once
// `gloomhold sim compare A.json B.json`: two reports of the same heroes (same seeds and hours),
// played under two policies, side by side. For each game hour and for the summary rows: the median
// of each, the difference B − A and a bootstrap interval of that difference from resampling the
// heroes in pairs (a hero of A with the hero of the same seed in B), with a fixed seed so the same
// reports always give the same intervals.
#include <string>
#include <vector>

#include "Platform/Json.h"

namespace sim {

struct Report;

// The resamples each interval is made from, and the share of them it leaves out on each side.
inline constexpr int kBootstrapResamples = 1000;
inline constexpr double kBootstrapTail = 0.025;  // a 95 % interval

struct Difference {
    long long medianA = 0;
    long long medianB = 0;
    long long difference = 0;  // medianB − medianA
    long long low = 0;         // the bootstrap interval of the difference
    long long high = 0;
    std::size_t heroes = 0;  // the pairs it stands on
};

// One measure in one row (an hour, or a summary row).
struct ComparedMeasure {
    std::string name;
    Difference difference;
};

struct ComparedRow {
    std::string name;  // "hour 3", or a summary row's name
    std::vector<ComparedMeasure> measures;
};

struct Comparison {
    std::string fileA, fileB;
    std::size_t pairs = 0;     // heroes in both reports
    std::size_t stoppedA = 0;  // of them, stopped early in A
    std::size_t stoppedB = 0;
    std::vector<ComparedRow> hours;
    std::vector<ComparedRow> summary;
};

// Throws naming the files when the reports are not of the same heroes (heroes, hours or seed differ,
// or no hero is in both).
Comparison CompareReports(const Report& a, const Report& b);
platform::Json ComparisonToJson(const Comparison& comparison);
std::string ComparisonTable(const Comparison& comparison);

}  // namespace sim
