// The chart and the HTML page as a reader sees them: plain thousands-separated numbers, units on
// the axes, whole-step measures drawn as steps, and the heroes remaining stated wherever some
// stopped (a run with a planted breach); the page holds nothing from elsewhere, escapes what the run
// wrote, and opens in a real browser (headless Chromium), which takes a screenshot of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Files.h"
#include "Platform/TempFolder.h"
#include "Sim/SimChart.h"
#include "Sim/SimCommand.h"
#include "Sim/SimHtml.h"
#include "Sim/SimReport.h"

namespace {

namespace fs = std::filesystem;
using sim::Report;

sim::SimOptions Small(const char* shard) {
    sim::SimOptions options;
    options.heroes = 6;
    options.hours = 3;
    options.threads = 3;
    options.seed = 42;
    options.quiet = true;
    options.shard = shard;
    options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    return options;
}

// Six heroes of a 3-hour run, the three of the first shard stopped in hour 2 by a planted lost item.
const Report& HalfStopped() {
    static const Report report = [] {
        sim::SimOptions planted = Small("1/2");
        planted.plant = sim::Plant::LostItem;
        planted.plantFromHour = 2;
        return sim::MergeReports({sim::Simulate(planted), sim::Simulate(Small("2/2"))});
    }();
    return report;
}

int Stopped(const Report& report) {
    int stopped = 0;
    for (const sim::HeroRecord& hero : report.heroes)
        stopped += hero.breach ? 1 : 0;
    return stopped;
}

TEST(SimPages, WholeNumbersReadWithThousandsSeparated) {
    struct Case {
        long long value;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1000000, "1,000,000"},
                          Case{-1234567, "-1,234,567"}, Case{LLONG_MIN, "-9,223,372,036,854,775,808"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sim::WholeNumber(c.value), c.text);
    }
}

// The points of each polyline (the median lines), in the order of the panels.
std::vector<std::size_t> MedianPoints(const std::string& svg) {
    std::vector<std::size_t> counts;
    const std::regex line("<polyline[^>]*points='([^']*)'");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it) {
        const std::string points = (*it)[1];
        counts.push_back(static_cast<std::size_t>(std::count(points.begin(), points.end(), ',')));
    }
    return counts;
}

TEST(SimPages, TheChartStatesTheHeroesRemainingAndDrawsWholeStepsAsSteps) {
    const Report& report = HalfStopped();
    ASSERT_EQ(Stopped(report), 3) << "the plant should stop the three heroes of the first shard";
    const std::string svg = sim::ChartSvg(report);
    EXPECT_NE(svg.find("3 of 6 heroes still playing at hour 3"), std::string::npos);
    // Under the hours: 6 heroes at the start, 3 from the hour the plant stopped them (in red).
    EXPECT_NE(svg.find("fill='#b00000'>3</text>"), std::string::npos);
    for (const char* unit : {">level</text>", ">coins</text>", ">area</text>", ">runs won</text>"})
        EXPECT_NE(svg.find(unit), std::string::npos) << unit;
    EXPECT_EQ(svg.find("e+"), std::string::npos) << "a number in exponent form";
    // Hour 0 and three samples: a straight line has 4 points, steps 7.
    EXPECT_EQ(MedianPoints(svg), (std::vector<std::size_t>{7, 4, 7, 7}));
}

TEST(SimPages, AChartOfLargeCoinsShowsPlainNumbers) {
    Report report;
    report.heroesTotal = 1;
    report.hours = 1;
    sim::HeroRecord hero;
    hero.hours.resize(1);
    hero.hours[0].level = 1;
    hero.hours[0].coins = 1000000;
    report.heroes.push_back(hero);
    const std::string svg = sim::ChartSvg(report);
    EXPECT_NE(svg.find(">1,000,000</text>"), std::string::npos);
    EXPECT_EQ(svg.find("e+06"), std::string::npos);
    EXPECT_NE(svg.find("all 1 heroes in every hour"), std::string::npos);
}

TEST(SimPages, TheHtmlPageIsSelfContainedAndStatesTheHeroesThatStopped) {
    Report report = HalfStopped();
    // What a run writes is text to escape, however it reads.
    report.heroes[0].breach->what = "item <b>&\"'</b> was lost";
    const std::string html = sim::ReportHtml(report);
    EXPECT_NE(html.find("3 of 6 heroes stopped early"), std::string::npos)
        << "no word of the heroes that stopped";
    EXPECT_NE(html.find("3 of 6 heroes still playing at hour 3"), std::string::npos);
    EXPECT_NE(html.find("item &lt;b&gt;&amp;&quot;&#39;&lt;/b&gt; was lost"), std::string::npos);
    EXPECT_EQ(html.find("<b>&\""), std::string::npos);
    for (const char* elsewhere : {"<script", "<link", "src=", "url(", "@import", "https:"})
        EXPECT_EQ(html.find(elsewhere), std::string::npos) << elsewhere;
    EXPECT_EQ(std::count(html.begin(), html.end(), '\n') > 50, true);
    EXPECT_NE(html.find("<tr class='fewer'>"), std::string::npos);
    for (const char* table : {"Bosses and specials by area", "Deaths by area", "Coins by source and sink",
                              "strength and unspent points", "Time to each level and area", "Tower"})
        EXPECT_NE(html.find(table), std::string::npos) << table;
}

// Runs `argv` with no shell between; false when it cannot start or does not end well within
// `limit` (it is killed then).
bool RunWithin(const std::vector<std::string>& argv, std::chrono::seconds limit) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The browser's own chatter (no session bus here, and so on) is no part of the test's output.
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> Chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (::access(path, X_OK) == 0) return std::string(path);
    return std::nullopt;
}

TEST(SimPages, TheHtmlPageOpensInAHeadlessBrowser) {
    const std::optional<std::string> chromium = Chromium();
    if (!chromium) GTEST_SKIP() << "no Chromium here (Debian's chromium; `make deps` installs it)";
    platform::testsupport::TempFolder folder;
    const std::string page = folder.Path() + "/report.html", shot = folder.Path() + "/report.png";
    platform::WriteFileAtomically(page, sim::ReportHtml(HalfStopped()));
    const bool ran = RunWithin({*chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                "--no-first-run", "--user-data-dir=" + folder.Path() + "/profile",
                                "--window-size=1000,2600", "--screenshot=" + shot, "file://" + page},
                               std::chrono::seconds(90));
    if (!ran && !fs::exists(shot)) GTEST_SKIP() << "Chromium is here but could not start headless";
    ASSERT_TRUE(fs::exists(shot));
    const std::vector<std::uint8_t> png = platform::ReadFileBytes(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // The width in the header, and a page of charts and tables (a blank page packs to a few KB).
    const unsigned width = (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
    EXPECT_EQ(width, 1000u);
    EXPECT_GT(png.size(), 60000u);
    // A developer who wants to look at it sets GH_SIM_SHOT to a file to keep it in.
    if (const char* keep = std::getenv("GH_SIM_SHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
