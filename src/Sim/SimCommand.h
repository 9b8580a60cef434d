#pragma once
// The balance simulator's run: the heroes of a simulation played on their threads into one report,
// and the chart drawn from a report. What a run is asked to do is SimOptions.h.
#include <string>

#include "Sim/SimOptions.h"
#include "Sim/SimReport.h"

namespace sim {

// Plays the heroes of `options` (its shard of them) and returns the report.
Report Simulate(const SimOptions& options);
// Writes the chart of levels and coins over the game hours (percentile bands) as SVG text.
std::string ChartSvg(const Report& report);

}  // namespace sim
