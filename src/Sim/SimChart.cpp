// The simulator's charts: panels over the game hours (level, coins, area, boss and special runs
// won), each with its 10th–90th percentile band, its median and the heroes it stands on, drawn as
// plain SVG a browser shows. The page around them is SimHtml.cpp's.
#include "Sim/SimChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "Sim/SimCommand.h"
#include "Sim/SimReport.h"

namespace sim {

namespace {

// The four vectors run in parallel and PanelSvg indexes them together, so a push to one needs a
// push to all. Each holds one entry more than the longest-playing hero has samples, because entry
// 0 is the start.
struct Band {
    std::vector<double> low, mid, high;  // per hour, hour 0 (the start) first
    std::vector<std::size_t> heroes;     // heroes still playing at the end of each hour
};

struct MeasureLook {
    const char* title;
    const char* unit;  // the y axis
    const char* colour;
    bool steps;  // a measure that moves in whole steps between samples is drawn as steps
    // The value drawn at hour 0, for which no sample exists; BandOf puts it in all three lines.
    double start;
};

MeasureLook LookOf(ChartMeasure measure) {
    switch (measure) {
        case ChartMeasure::Level:
            return {"Hero level", "level", "#2a6fdb", true, 1};
        case ChartMeasure::Coins:
            return {"Coins held", "coins", "#d98a00", false, 0};
        case ChartMeasure::Area:
            return {"Area the hero plays in", "area", "#2a9d5b", true, 1};
        case ChartMeasure::StrongWon:
            return {"Boss and special runs won since the start", "runs won", "#b03a48", true, 0};
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler's
    // switch warning can point here when a measure is added.
    return {"", "", "#000", false, 0};
}

// The index h must be below hero.hours.size(); BandOf checks that before it calls.
long long ValueOf(const HeroRecord& hero, std::size_t h, ChartMeasure measure) {
    const HourSample& s = hero.hours[h];
    switch (measure) {
        case ChartMeasure::Level:
            return s.level;
        case ChartMeasure::Coins:
            return s.coins;
        case ChartMeasure::Area:
            return s.area;
        case ChartMeasure::StrongWon:
            // The tally keeps its own list of hours, so its length is checked separately; an hour
            // it does not have counts as 0.
            return h < hero.tally.hours.size() ? hero.tally.hours[h].strongWon : 0;
    }
    return 0;
}

// Sample h of a hero lands in entry h + 1, after the start. With one hero of three samples and one
// of two, the entries are hours 0 to 3 and the hero counts are 2, 2, 2, 1.
Band BandOf(const Report& report, ChartMeasure measure) {
    const double start = LookOf(measure).start;
    Band band;
    band.low.push_back(start);
    band.mid.push_back(start);
    band.high.push_back(start);
    band.heroes.push_back(report.heroes.size());
    std::size_t hours = 0;
    for (const HeroRecord& hero : report.heroes)
        hours = std::max(hours, hero.hours.size());
    // The loop stops at the longest-playing hero, so at least one value is there for each hour and
    // Percentile never gets an empty list. A hero who stopped drops out of the later hours, which
    // can move the median although no playing hero changed.
    for (std::size_t h = 0; h < hours; ++h) {
        std::vector<long long> values;
        for (const HeroRecord& hero : report.heroes)
            if (h < hero.hours.size()) values.push_back(ValueOf(hero, h, measure));
        std::sort(values.begin(), values.end());
        band.low.push_back(static_cast<double>(Percentile(values, 10)));
        band.mid.push_back(static_cast<double>(Percentile(values, 50)));
        band.high.push_back(static_cast<double>(Percentile(values, 90)));
        band.heroes.push_back(values.size());
    }
    return band;
}

// A rounded whole step for the axis: 1, 2 or 5 times a power of ten, giving about five ticks.
long long Step(double top) {
    // The floor of 1 keeps the logarithm at or above zero and the step at least 1, which PanelSvg
    // needs because it divides by the step and advances its grid loop by it. A top of 12 gives 2.4
    // and so a step of 5; a top of 60,000 gives 12,000 and so 20,000.
    const double raw = std::max(top / 5, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (power * m >= raw) return static_cast<long long>(power * m);
    // Taken when the raw step is more than five times the power: a top of 37 gives 7.4, and the
    // step becomes 10.
    return static_cast<long long>(power * 10);
}

// The points of a line through the hours: straight from sample to sample, or as steps that hold
// each hour's value until the next sample shows the new one.
std::vector<std::pair<double, double>> Trace(const std::vector<double>& values, bool steps) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t h = 0; h < values.size(); ++h) {
        // The extra point carries the old value up to the new hour, which makes the corner of the
        // step. The values 1, 3 become (0,1), (1,1), (1,3).
        if (steps && h > 0) points.emplace_back(static_cast<double>(h), values[h - 1]);
        points.emplace_back(static_cast<double>(h), values[h]);
    }
    return points;
}

}  // namespace

std::string WholeNumber(long long value) {
    const bool negative = value < 0;
    // The magnitude as unsigned: the most negative long long has none of its own.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Digits are collected from the lowest up and turned round at the end, so the sign is pushed
    // last. 1250000 is built as "000,052,1" and returned as "1,250,000".
    std::string digits;
    // The test for n == 0 gives zero its one digit; without it the result would be empty.
    for (int n = 0; magnitude > 0 || n == 0; ++n) {
        if (n > 0 && n % 3 == 0) digits.push_back(',');
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    }
    if (negative) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

// The returned text must begin with "<svg ", since ChartSvg replaces exactly those five characters
// to place the panel.
std::string PanelSvg(const Report& report, ChartMeasure measure, double width, double height) {
    const MeasureLook look = LookOf(measure);
    const Band band = BandOf(report, measure);
    const std::size_t n = band.mid.size();
    const std::size_t all = report.heroes.size();
    const double left = 90, right = 20, top = 52, bottom = 64;
    const double x0 = left, y0 = top, w = width - left - right, h = height - top - bottom;

    // Starting at 1 keeps a height on the axis when every value is 0. Only the upper line is
    // searched, since the 90th percentile is the highest of the three.
    double most = 1;
    for (double v : band.high)
        most = std::max(most, v);
    const long long step = Step(most);
    // The axis ends at the first multiple of the step above the highest value, so no line runs
    // along the frame's top edge. A highest value of 10 has step 2 and gives 12.
    const double yTop = static_cast<double>(step * (static_cast<long long>(most) / step + 1));
    // With no samples at all n is 1, and the floor of 1 keeps X from dividing by zero.
    const double hours = static_cast<double>(std::max<std::size_t>(n - 1, 1));
    auto X = [&](double hour) { return x0 + w * hour / hours; };
    // SVG's y grows downwards, so the value's height is taken off the bottom edge.
    auto Y = [&](double v) { return y0 + h - h * v / yTop; };

    std::ostringstream svg;
    // Each piece of markup is formatted here and then appended. snprintf cuts off what does not
    // fit, so a longer piece needs a larger buffer. Titles and units go in unescaped and must hold
    // no markup characters.
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        "<svg xmlns='http://www.w3.org/2000/svg' width='%.0f' height='%.0f' viewBox='0 0 %.0f %.0f' "
        "font-family='sans-serif'>\n<rect width='100%%' height='100%%' fill='white'/>\n"
        "<text x='%.1f' y='20' font-size='16' font-weight='bold'>%s</text>\n",
        width, height, width, height, x0, look.title);
    svg << buf;
    // The heroes the panel stands on, said where a reader looks first.
    const std::size_t last = band.heroes.back();
    // The count can only fall from hour to hour, so the last entry tells whether some hero stopped
    // before the longest-playing one.
    if (last < all) {
        std::snprintf(buf, sizeof buf,
                      "<text x='%.1f' y='38' font-size='12' fill='#b00000'>%s of %s heroes still playing at "
                      "hour %zu: the %s stopped early are not in the hours after they stopped</text>\n",
                      x0, WholeNumber(static_cast<long long>(last)).c_str(),
                      WholeNumber(static_cast<long long>(all)).c_str(), n - 1,
                      WholeNumber(static_cast<long long>(all - last)).c_str());
    } else {
        std::snprintf(buf, sizeof buf,
                      "<text x='%.1f' y='38' font-size='12' fill='#555'>all %s heroes in every hour: median "
                      "line, band from the 10th to the 90th percentile</text>\n",
                      x0, WholeNumber(static_cast<long long>(all)).c_str());
    }
    svg << buf;
    // The axis top is a multiple of the step, so the last grid line falls exactly on the frame's
    // upper edge.
    for (long long v = 0; static_cast<double>(v) <= yTop; v += step) {
        const double y = Y(static_cast<double>(v));
        std::snprintf(buf, sizeof buf,
                      "<line x1='%.1f' y1='%.1f' x2='%.1f' y2='%.1f' stroke='#ddd'/>"
                      "<text x='%.1f' y='%.1f' font-size='11' text-anchor='end'>%s</text>\n",
                      x0, y, x0 + w, y, x0 - 6, y + 4, WholeNumber(v).c_str());
        svg << buf;
    }
    std::snprintf(buf, sizeof buf,
                  "<text x='16' y='%.1f' font-size='12' text-anchor='middle' transform='rotate(-90 16 %.1f)'>"
                  "%s</text>\n",
                  y0 + h / 2, y0 + h / 2, look.unit);
    svg << buf;
    // The hours, and under each the heroes it stands on (red where some have stopped).
    const std::size_t tick = std::max<std::size_t>(1, (n - 1) / 10);
    for (std::size_t hour = 0; hour < n; hour += tick) {
        std::snprintf(buf, sizeof buf,
                      "<text x='%.1f' y='%.1f' font-size='11' text-anchor='middle'>%zu</text>"
                      "<text x='%.1f' y='%.1f' font-size='10' text-anchor='middle' fill='%s'>%s</text>\n",
                      X(static_cast<double>(hour)), y0 + h + 15, hour, X(static_cast<double>(hour)),
                      y0 + h + 29, band.heroes[hour] < all ? "#b00000" : "#777",
                      WholeNumber(static_cast<long long>(band.heroes[hour])).c_str());
        svg << buf;
    }
    std::snprintf(buf, sizeof buf,
                  "<text x='%.1f' y='%.1f' font-size='10' text-anchor='end' fill='#777'>heroes</text>\n"
                  "<text x='%.1f' y='%.1f' font-size='12' text-anchor='middle'>game hours</text>\n",
                  x0 - 14, y0 + h + 29, x0 + w / 2, y0 + h + 48);
    svg << buf;

    const auto high = Trace(band.high, look.steps);
    const auto low = Trace(band.low, look.steps);
    const auto mid = Trace(band.mid, look.steps);
    svg << "<polygon fill='" << look.colour << "' fill-opacity='0.25' stroke='none' points='";
    for (const auto& [hour, v] : high) {
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(hour), Y(v));
        svg << buf;
    }
    // The lower line is walked backwards so that the outline runs right along the top and left
    // along the bottom; walked forwards, the polygon would cross itself.
    for (auto it = low.rbegin(); it != low.rend(); ++it) {
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(it->first), Y(it->second));
        svg << buf;
    }
    svg << "'/>\n<polyline fill='none' stroke='" << look.colour << "' stroke-width='2.5' points='";
    for (const auto& [hour, v] : mid) {
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(hour), Y(v));
        svg << buf;
    }
    svg << "'/>\n";
    // A dot on each sample: with steps, the last hour's value would otherwise show only as a riser.
    for (std::size_t hour = 0; hour < n; ++hour) {
        std::snprintf(buf, sizeof buf, "<circle cx='%.1f' cy='%.1f' r='3' fill='%s'/>\n",
                      X(static_cast<double>(hour)), Y(band.mid[hour]), look.colour);
        svg << buf;
    }
    // SVG paints in document order, so the frame comes last to lie over the band and the grid.
    std::snprintf(buf, sizeof buf,
                  "<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' fill='none' stroke='#444'/>\n", x0, y0,
                  w, h);
    svg << buf << "</svg>\n";
    return svg.str();
}

std::string ChartSvg(const Report& report) {
    const double width = 860, panel = 330;
    const ChartMeasure measures[] = {ChartMeasure::Level, ChartMeasure::Coins, ChartMeasure::Area,
                                     ChartMeasure::StrongWon};
    // Four panels of 330 under a 40-high header make 1360.
    const double height = panel * std::size(measures) + 40;
    std::ostringstream svg;
    svg << "<?xml version='1.0' encoding='UTF-8'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='" << width
        << "' height='" << height << "' viewBox='0 0 " << width << " " << height
        << "' font-family='sans-serif'>\n<rect width='100%' height='100%' fill='white'/>\n";
    char buf[256];
    // The first number counts the heroes in this report and the second those of the whole run.
    // They differ for one shard: 25 of 100 for a quarter of the run.
    std::snprintf(
        buf, sizeof buf,
        "<text x='20' y='26' font-size='13' fill='#555'>%s of %s heroes, seed %llu: median line, band "
        "from the 10th to the 90th percentile of the heroes playing in each hour</text>\n",
        WholeNumber(static_cast<long long>(report.heroes.size())).c_str(),
        WholeNumber(report.heroesTotal).c_str(), static_cast<unsigned long long>(report.seed));
    svg << buf;
    for (std::size_t i = 0; i < std::size(measures); ++i) {
        // A nested <svg> is placed by its x and y like any element.
        std::string inner = PanelSvg(report, measures[i], width, panel);
        std::snprintf(buf, sizeof buf, "<svg x='0' y='%.0f' ", 40 + panel * static_cast<double>(i));
        // Only the opening "<svg " is exchanged, so the panel keeps its own size and viewBox. The
        // panels land at y 40, 370, 700 and 1030.
        inner.replace(0, 5, buf);
        svg << inner;
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace sim
