#pragma once
// The simulator's charts, shared by the SVG file (`--chart`) and the HTML page (`--html`): one panel
// per measure over the game hours, with the heroes each hour stands on, and the one formatter of
// the numbers they show.
#include <string>

namespace sim {

struct Report;

// What a panel shows of the hourly samples.
enum class ChartMeasure { Level, Coins, Area, StrongWon };

// A whole number as a reader reads it: 1,250,000 (never 1.25e+06).
std::string WholeNumber(long long value);
// One panel as an <svg> element of the given size: the 10th–90th percentile band and the median of
// the heroes still playing in each hour, drawn as steps for measures that move in whole steps, the
// unit on the axis, and the heroes remaining under the hours (with a note when some stopped).
std::string PanelSvg(const Report& report, ChartMeasure measure, double width, double height);

}  // namespace sim
