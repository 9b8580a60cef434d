// The simulator's chart: two panels over the game hours, the hero level and the coins held, each
// with its 10th–90th percentile band and the median line, drawn as plain SVG a browser shows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "Sim/SimCommand.h"

namespace sim {

namespace {

struct Band {
    std::vector<double> low, mid, high;  // per hour, hour 0 (the start) first
};

Band BandOf(const Report& report, int HourSample::*member, double start) {
    Band band;
    band.low.push_back(start);
    band.mid.push_back(start);
    band.high.push_back(start);
    std::size_t hours = 0;
    for (const HeroRecord& hero : report.heroes)
        hours = std::max(hours, hero.hours.size());
    for (std::size_t h = 0; h < hours; ++h) {
        std::vector<long long> values;
        for (const HeroRecord& hero : report.heroes)
            if (h < hero.hours.size()) values.push_back(hero.hours[h].*member);
        std::sort(values.begin(), values.end());
        band.low.push_back(static_cast<double>(Percentile(values, 10)));
        band.mid.push_back(static_cast<double>(Percentile(values, 50)));
        band.high.push_back(static_cast<double>(Percentile(values, 90)));
    }
    return band;
}

// A rounded step for the axis: 1, 2 or 5 times a power of ten, giving about five ticks.
double Step(double top) {
    const double raw = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (power * m >= raw) return power * m;
    return power * 10;
}

void Panel(std::ostringstream& svg, const Band& band, const char* title, const char* colour, double x0,
           double y0, double width, double height) {
    const std::size_t n = band.mid.size();
    double top = 1;
    for (double v : band.high)
        top = std::max(top, v);
    const double step = Step(top);
    top = step * static_cast<double>(static_cast<long long>(top / step) + 1);
    const double hours = static_cast<double>(std::max<std::size_t>(n - 1, 1));
    auto X = [&](std::size_t h) { return x0 + width * static_cast<double>(h) / hours; };
    auto Y = [&](double v) { return y0 + height - height * v / top; };
    char buf[256];
    std::snprintf(buf, sizeof buf, "<text x='%.1f' y='%.1f' font-size='16' font-weight='bold'>%s</text>\n",
                  x0, y0 - 12, title);
    svg << buf;
    for (double v = 0; v <= top + 1e-9; v += step) {
        std::snprintf(buf, sizeof buf,
                      "<line x1='%.1f' y1='%.1f' x2='%.1f' y2='%.1f' stroke='#ddd'/>"
                      "<text x='%.1f' y='%.1f' font-size='11' text-anchor='end'>%g</text>\n",
                      x0, Y(v), x0 + width, Y(v), x0 - 6, Y(v) + 4, v);
        svg << buf;
    }
    const std::size_t tick = std::max<std::size_t>(1, (n - 1) / 10);
    for (std::size_t h = 0; h < n; h += tick) {
        std::snprintf(buf, sizeof buf,
                      "<text x='%.1f' y='%.1f' font-size='11' text-anchor='middle'>%zu</text>\n", X(h),
                      y0 + height + 16, h);
        svg << buf;
    }
    svg << "<polygon fill='" << colour << "' fill-opacity='0.25' stroke='none' points='";
    for (std::size_t h = 0; h < n; ++h) {
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(h), Y(band.high[h]));
        svg << buf;
    }
    for (std::size_t h = n; h-- > 0;) {
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(h), Y(band.low[h]));
        svg << buf;
    }
    svg << "'/>\n<polyline fill='none' stroke='" << colour << "' stroke-width='2.5' points='";
    for (std::size_t h = 0; h < n; ++h) {
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(h), Y(band.mid[h]));
        svg << buf;
    }
    svg << "'/>\n";
    std::snprintf(buf, sizeof buf,
                  "<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' fill='none' stroke='#444'/>\n"
                  "<text x='%.1f' y='%.1f' font-size='12' text-anchor='middle'>game hours</text>\n",
                  x0, y0, width, height, x0 + width / 2, y0 + height + 32);
    svg << buf;
}

}  // namespace

std::string ChartSvg(const Report& report) {
    const double width = 860, height = 700;
    std::ostringstream svg;
    svg << "<?xml version='1.0' encoding='UTF-8'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='" << width
        << "' height='" << height << "' viewBox='0 0 " << width << " " << height
        << "' font-family='sans-serif'>\n<rect width='100%' height='100%' fill='white'/>\n";
    char buf[200];
    std::snprintf(
        buf, sizeof buf,
        "<text x='70' y='28' font-size='13' fill='#555'>%zu heroes, seed %llu: median line, band from "
        "the 10th to the 90th percentile</text>\n",
        report.heroes.size(), static_cast<unsigned long long>(report.seed));
    svg << buf;
    Panel(svg, BandOf(report, &HourSample::level, 1), "Hero level", "#2a6fdb", 70, 70, width - 110, 230);
    Panel(svg, BandOf(report, &HourSample::coins, 0), "Coins held", "#d98a00", 70, 400, width - 110, 230);
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace sim
