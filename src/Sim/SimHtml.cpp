// The report as an HTML page: what was simulated, a warning when heroes stopped early, the charts
// (SimChart.cpp draws them) and the summary's tables with whole numbers as a reader reads them.
// Every text that comes from the run (a breach's message, the policy) is escaped.
//
// Sections: text · tables · the page
#include "Sim/SimHtml.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Sim/SimChart.h"
#include "Sim/SimReport.h"

namespace sim {

namespace {

using platform::Json;

// ---- text ----------------------------------------------------------------------------------

std::string Escaped(const std::string& text) {
    // Works on the source one character at a time, so the ampersands it writes are never escaped
    // again: "a<b & c" becomes "a&lt;b &amp; c". Bytes of a multi-byte UTF-8 character match no
    // case and pass through unchanged.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                // Both kinds of quote are replaced too, so the result also holds inside a quoted
                // attribute value, not just between tags.
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Number(const Json& v) {
    // The null test has to come first, because reading a null as a number throws. A fractional
    // value loses its fraction: 2.7 is shown as 2.
    return v.is_null() ? "not reached" : WholeNumber(v.get<long long>());
}

// p10 / p50 / p90; the unit is in the column's head.
std::string Spread(const Json& s) {
    // Expects at least three entries, in ascending percentile order; at() throws on a shorter
    // array. The entries 3, 5 and null give "3 / 5 / not reached".
    std::string out;
    for (std::size_t i = 0; i < 3; ++i)
        out += (i ? " / " : "") + Number(s.at(i));
    return out;
}

std::string Minutes(const Json& s) {
    // The input is in seconds and the division is between whole numbers, so part minutes are
    // dropped: 119 gives "1 min" and 59 gives "0 min". The unit stands with each value, because
    // "not reached" must appear without one.
    std::string out;
    for (std::size_t i = 0; i < 3; ++i)
        out += (i ? " / " : "") + (s.at(i).is_null() ? std::string("not reached")
                                                     : WholeNumber(s.at(i).get<long long>() / 60) + " min");
    return out;
}

// ---- tables --------------------------------------------------------------------------------

class Table {
public:
    // The constructor writes the opening tag and the head row, and the destructor writes the
    // closing tag. Whatever goes to the same stream while a Table is alive lands inside it, so
    // callers end its scope before they write the next heading. Heads are escaped here, unlike the
    // cells given to Row.
    Table(std::ostringstream& out, const std::vector<std::string>& heads) : out_(out) {
        out_ << "<table><tr>";
        for (const std::string& h : heads)
            out_ << "<th>" << Escaped(h) << "</th>";
        out_ << "</tr>\n";
    }
    ~Table() { out_ << "</table>\n"; }
    // A copy would write a second closing tag when it is destroyed.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    // Cells are already HTML (numbers, or text escaped by the caller); `warn` marks a row that
    // stands on fewer heroes than the report holds.
    void Row(const std::vector<std::string>& cells, bool warn = false) {
        // The class name must match the "tr.fewer td" rule in the style block of ReportHtml, or
        // the row loses its colour.
        out_ << (warn ? "<tr class='fewer'>" : "<tr>");
        for (const std::string& c : cells)
            out_ << "<td>" << c << "</td>";
        out_ << "</tr>\n";
    }

private:
    // Held by reference, so the stream must outlive the table; the destructor still writes to it.
    std::ostringstream& out_;
};

std::string Heroes(const Json& row) {
    // With 18 heroes and 2 stopped the cell reads "18 (2 stopped)"; with none stopped it is the
    // bare count.
    const long long stopped = row.at("stopped").get<long long>();
    return WholeNumber(row.at("heroes").get<long long>()) +
           (stopped ? " (" + WholeNumber(stopped) + " stopped)" : "");
}

// Writes three tables over the same perHour rows, split by subject to keep each one narrow enough
// to read. All of them start with the hour and the hero count and mark a row when heroes had
// stopped by then.
void HourTables(std::ostringstream& out, const Json& summary) {
    out << "<h2>Per game hour</h2>\n<p class='note'>Each cell: 10th / 50th / 90th percentile of the heroes "
           "still playing at the end of that hour.</p>\n";
    {
        // Nothing checks cells against heads, so a column added here needs its cell at the same
        // place in the Row call below. The block around the table closes it before the next
        // heading is written.
        Table t(out, {"hour", "heroes", "level", "coins held (coins)", "area", "runs won (runs)",
                      "runs lost (runs)", "deaths (fights lost)", "blue items held (items)"});
        for (const Json& row : summary.at("perHour"))
            t.Row(
                {WholeNumber(row.at("hour").get<long long>()), Heroes(row), Spread(row.at("level")),
                 Spread(row.at("coins")), Spread(row.at("area")), Spread(row.at("runsWon")),
                 Spread(row.at("runsLost")), Spread(row.at("deaths")), Spread(row.at("items").at("grade2"))},
                row.at("stopped").get<long long>() > 0);
    }
    out << "<h3>The hero's strength and unspent points</h3>\n";
    {
        Table t(out, {"hour", "heroes", "life (points)", "attack (main hand's highest damage)",
                      "armour (armour class)", "attribute points unspent (points)",
                      "skill points unspent (points)"});
        for (const Json& row : summary.at("perHour"))
            t.Row({WholeNumber(row.at("hour").get<long long>()), Heroes(row), Spread(row.at("life")),
                   Spread(row.at("attack")), Spread(row.at("armour")), Spread(row.at("attributePoints")),
                   Spread(row.at("skillPoints"))},
                  row.at("stopped").get<long long>() > 0);
    }
    out << "<h3>Coins by source and sink, since the start</h3>\n";
    {
        // These are running totals, so the income of a single hour is not in its row.
        Table t(out,
                {"hour", "heroes", "coins from runs (loot)", "coins from sales", "coins spent (purchases)",
                 "tower floors cleared (floors)", "boss and special runs won (runs)"});
        for (const Json& row : summary.at("perHour"))
            t.Row({WholeNumber(row.at("hour").get<long long>()), Heroes(row), Spread(row.at("lootCoins")),
                   Spread(row.at("saleCoins")), Spread(row.at("spentCoins")), Spread(row.at("towerFloors")),
                   Spread(row.at("strongWon"))},
                  row.at("stopped").get<long long>() > 0);
    }
}

void ReachedTable(std::ostringstream& out, const Json& times, const char* what, double hours) {
    char by[64];
    // %g keeps the hours short: 1 prints as "1" and 2.5 as "2.5", where std::to_string would give
    // "2.500000".
    std::snprintf(by, sizeof by, "%g", hours);
    Table t(out, {what, std::string("reached by hour ") + by, "stopped early without it",
                  "time (10th / 50th / 90th percentile of all heroes)"});
    // A row is marked here when some hero did not get there, for whatever reason, not just when
    // heroes stopped early. With 7 of 10 there the row is marked; with 10 of 10 it is plain.
    for (const auto& [key, entry] : times.items())
        t.Row({Escaped(key),
               WholeNumber(entry.at("heroes").get<long long>()) + " of " +
                   WholeNumber(entry.at("of").get<long long>()),
               WholeNumber(entry.at("stoppedShort").get<long long>()), Minutes(entry.at("seconds"))},
              entry.at("heroes") != entry.at("of"));
}

// Most figures come from the summary; the report itself supplies the hours for the column heads
// and the tower's count of runs by floors cleared.
void AreaTables(std::ostringstream& out, const Report& report, const Json& summary) {
    // For example, when 4 of 10 heroes reach an area, the 10th percentile is a time while the 50th
    // and 90th read "not reached".
    out << "<h2>Time to each level and area</h2>\n<p class='note'>Over every hero of the report: a hero that "
           "did not get there ranks after all that did, so a percentile on such a hero reads “not "
           "reached”.</p>\n";
    ReachedTable(out, summary.at("timeToArea"), "area", report.hours);
    ReachedTable(out, summary.at("timeToLevel"), "level", report.hours);
    out << "<h2>Bosses and specials by area</h2>\n";
    {
        Table t(out, {"area", "boss runs won", "boss runs tried", "special runs won", "special runs tried"});
        // The area is an object key and so a text, which is why it is escaped while the counts
        // beside it are not.
        for (const auto& [area, runs] : summary.at("strongRuns").items())
            t.Row({Escaped(area), WholeNumber(runs.at("bossWon").get<long long>()),
                   WholeNumber(runs.at("bossTried").get<long long>()),
                   WholeNumber(runs.at("specialWon").get<long long>()),
                   WholeNumber(runs.at("specialTried").get<long long>())});
    }
    out << "<h2>Deaths by area</h2>\n";
    {
        Table t(out, {"area", "fights lost (all heroes)"});
        for (const auto& [area, deaths] : summary.at("deathsByArea").items())
            t.Row({Escaped(area), WholeNumber(deaths.get<long long>())});
    }
    out << "<h2>Tower</h2>\n";
    {
        Table t(out, {"floors cleared in a run", "runs"});
        for (const auto& [floors, runs] : report.towerFloors)
            t.Row({WholeNumber(floors), WholeNumber(runs)});
    }
    {
        Table t(out, {"day of play", "hours played", "heroes", "floors cleared that day (floors)"});
        for (const Json& day : summary.at("towerFloorsPerDay"))
            t.Row({WholeNumber(day.at("day").get<long long>()),
                   WholeNumber(day.at("hoursPlayed").get<long long>()),
                   WholeNumber(day.at("heroes").get<long long>()), Spread(day.at("floors"))});
    }
    out << "<h2>Rates per hour of play</h2>\n";
    {
        // The two rows differ in unit, so the unit stands in the measure's name instead of the
        // column's head.
        Table t(out, {"measure", "10th / 50th / 90th percentile"});
        t.Row({"coins gained per hour (coins)", Spread(summary.at("coinsPerHour"))});
        t.Row({"experience gained per hour (experience)", Spread(summary.at("experiencePerHour"))});
    }
}

void Breaches(std::ostringstream& out, const Json& summary) {
    out << "<h2>Heroes stopped early</h2>\n";
    // Returns before a Table is made, since the constructor would already have written an empty
    // table's head.
    if (summary.at("breaches").empty()) {
        out << "<p>None: every hero played all its hours.</p>\n";
        return;
    }
    // Lives until the function returns, which closes it before the caller writes the policy
    // section.
    Table t(out, {"hero", "seed", "hour", "what stopped it"});
    // The seed is read as an unsigned 64-bit number and printed as plain digits: one above the
    // range of long long would not survive WholeNumber, and the digits must match exactly to
    // replay the hero.
    for (const Json& b : summary.at("breaches"))
        t.Row({WholeNumber(b.at("index").get<long long>()), std::to_string(b.at("seed").get<std::uint64_t>()),
               WholeNumber(b.at("hour").get<long long>()), Escaped(b.at("what").get<std::string>())});
}

}  // namespace

// ---- the page ------------------------------------------------------------------------------

std::string ReportHtml(const Report& report) {
    // Computed once and handed to each section, so all the tables rest on the same figures.
    const Json summary = ReportSummary(report);
    std::size_t stopped = 0;
    for (const HeroRecord& hero : report.heroes)
        if (StoppedEarly(hero, report.hours)) ++stopped;
    std::ostringstream out;
    char hours[32];
    // %g writes at most 13 characters for a double, so the buffer cannot cut it short.
    std::snprintf(hours, sizeof hours, "%g", report.hours);
    // The class names in these rules (note, fewer, warn) are used by the functions above and by
    // the warning below, so they have to be renamed together.
    out << "<!DOCTYPE html>\n<html lang='en'><head><meta charset='utf-8'>\n<title>Gloomhold simulation, "
        << WholeNumber(report.heroesTotal) << " heroes, " << hours << " hours</title>\n<style>\n"
        << "body{font-family:sans-serif;margin:24px;color:#222;max-width:1100px}\n"
           "table{border-collapse:collapse;margin:8px 0 20px}\n"
           "th,td{border:1px solid #ccc;padding:3px "
           "8px;text-align:right;font-size:13px}\ntd{white-space:nowrap}\n"
           "th{background:#f0f0f0}\ntr.fewer td{background:#fff3f0}\n.note{color:#555;font-size:13px}\n"
           ".warn{border:2px solid #b00000;background:#fff3f0;padding:8px 12px;margin:12px 0}\n"
           "svg{display:block;margin:8px 0}\npre{background:#f7f7f7;padding:8px;font-size:12px}\n</style>\n"
           "</head><body>\n";
    // The first number is the heroes this report holds and the second the simulation's total; they
    // differ when the report covers just a part of it.
    out << "<h1>Gloomhold balance simulation</h1>\n<p>"
        << WholeNumber(static_cast<long long>(report.heroes.size())) << " of "
        << WholeNumber(report.heroesTotal) << " heroes, " << hours << " game hours each, seed " << report.seed
        << ".</p>\n";
    // Placed ahead of the charts so that a reader knows of the shrinking group before reading any
    // curve or row.
    if (stopped) {
        out << "<div class='warn'><b>" << WholeNumber(static_cast<long long>(stopped)) << " of "
            << WholeNumber(static_cast<long long>(report.heroes.size()))
            << " heroes stopped early</b> (a breach of the checks or an error of the bot). Each hour's row "
               "and "
               "chart stands only on the heroes still playing then, which may not be like the ones that "
               "stopped; the rows marked red stand on fewer heroes.</div>\n";
    }
    out << "<h2>Charts</h2>\n";
    // The charts come back as SVG markup and go in unescaped; escaping them would show their
    // source as text.
    for (ChartMeasure m :
         {ChartMeasure::Level, ChartMeasure::Coins, ChartMeasure::Area, ChartMeasure::StrongWon})
        out << PanelSvg(report, m, 860, 330);
    HourTables(out, summary);
    AreaTables(out, report, summary);
    Breaches(out, summary);
    // The policy is dumped with line breaks and an indent of one space, which the pre element
    // preserves. Escaping comes after the dump, so it covers the JSON's own quotes as well as the
    // texts inside.
    out << "<h2>Policy</h2>\n<pre>" << Escaped(report.policy.dump(1)) << "</pre>\n</body></html>\n";
    return out.str();
}

}  // namespace sim
