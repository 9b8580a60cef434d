#pragma once
// The balance simulator's run: the heroes of a simulation played on their threads into one report,
// and the chart drawn from a report. What a run is asked to do is SimOptions.h.
#include <optional>
#include <string>

#include "Sim/SimOptions.h"
#include "Sim/SimReport.h"

namespace sim {

// Plays the heroes of `options` (its shard of them) and returns the report.
Report Simulate(const SimOptions& options);
// Writes the chart of level, coins, area and boss wins over the game hours (percentile bands, the
// heroes each hour stands on) as SVG text.
std::string ChartSvg(const Report& report);

// The outputs beside those of SimOptions: the HTML page of the report.
struct SimPages {
    std::optional<std::string> html;
};
// RunSimCommand with the pages as well.
int RunSimCommand(SimOptions options, const SimPages& pages);

// `gloomhold sim compare A.json B.json`: the table on stdout, and the comparison as JSON with `out`.
struct CompareOptions {
    std::string a, b;
    std::optional<std::string> out;
};
// Returns the exit code (0); a report that cannot be read, or two reports of different heroes, throw.
int RunSimCompare(const CompareOptions& options);

}  // namespace sim
