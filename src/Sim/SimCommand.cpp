/*
 * Runs the simulator command from its options to its outputs and exit status. RunSimCommand
 * installs the signal handlers and hands down the stop flag, then RunParsed chooses between
 * merging saved reports, replaying one hero in a window and a plain simulation, and each path ends
 * in Publish. Simulate lets threads draw jobs from a shared counter but stores results by job, so
 * the report's order does not depend on which thread finishes first. The status is 1 when a hero
 * stopped on a breach or bot error and 130 after an interruption; other exceptions pass to the
 * caller. Comparing two reports is a separate path without signal handling.
 */
#include "Sim/SimCommand.h"

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "Engine/Settings.h"
#include "Platform/Files.h"
#include "Sim/SimCompare.h"
#include "Sim/SimHero.h"
#include "Sim/SimHtml.h"
#include "Sim/SimPolicy.h"
#include "Window/Window.h"

namespace sim {

namespace {

using platform::Json;

// Ctrl-C or a scheduler's SIGTERM stops every hero at its next frame, so their data folders are
// removed, and the command fails.
std::atomic<bool> gStop{false};

// A signal handler may do very little, so it only sets the flag; the heroes' threads do the actual
// stopping.
extern "C" void OnStopSignal(int) {
    gStop.store(true);
}

// Holds the two handlers for its lifetime and puts back the ones it found, so the caller's signal
// handling returns when the command ends.
class StopOnSignals {
public:
    StopOnSignals() {
        previousInt_ = std::signal(SIGINT, OnStopSignal);
        previousTerm_ = std::signal(SIGTERM, OnStopSignal);
    }
    ~StopOnSignals() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    // A copy's destructor would restore the old handlers while the first object still relied on
    // its own.
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    void (*previousInt_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
};

struct Shard {
    int k = 1;
    int m = 1;
};

// Without the option the result is 1/1, the whole run.
Shard ParseShard(const std::optional<std::string>& text) {
    if (!text) return {};
    Shard shard;
    char slash = 0, extra = 0;
    // The fourth conversion catches trailing text: "2/8" converts three items and passes, "2/8x"
    // converts four and "2" only one, so both are refused.
    if (std::sscanf(text->c_str(), "%d%c%d%c", &shard.k, &slash, &shard.m, &extra) != 3 || slash != '/' ||
        shard.m < 1 || shard.k < 1 || shard.k > shard.m)
        throw std::runtime_error("--shard must be K/M with 1 <= K <= M, not \"" + *text + "\"");
    return shard;
}

// The progress line, rewritten in place a few times a second while heroes play.
class Progress {
public:
    Progress(bool shown, std::size_t heroes, double hours) : shown_(shown), heroes_(heroes), hours_(hours) {
        // The thread starts in the constructor's body, when the mutex, condition and flag that
        // Loop uses at once are already built.
        if (shown_) thread_ = std::thread([this] { Loop(); });
    }
    ~Progress() {
        if (!shown_) return;
        {
            // The flag is set under the mutex so that Loop cannot test it, miss the change and
            // then sleep through the notification. The join must come before the members are
            // destroyed.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        // Returns to the line's start and erases it, so that later output does not follow a
        // leftover progress line.
        std::fprintf(stderr, "\r\033[K");
    }
    // Called from the worker threads; the counter is atomic, so no lock is needed.
    void HeroDone() { done_.fetch_add(1); }

private:
    void Loop() {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        // A timeout returns false and draws the line; the stop flag returns true and ends the
        // loop. The first line therefore appears after half a second.
        while (!wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stop_; })) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const std::size_t done = done_.load();
            // Only finished heroes count. With 10 of 40 heroes of 24 hours done after 60 seconds,
            // the rate is 4.0 hero-hours a second and the time left is 60 / 10 * 30 = 180 seconds,
            // shown as 3 min.
            const double rate = seconds > 0 ? static_cast<double>(done) * hours_ / seconds : 0;
            const double left =
                done ? seconds / static_cast<double>(done) * static_cast<double>(heroes_ - done) : 0;
            char eta[48] = "";
            if (done && left >= 120) {
                std::snprintf(eta, sizeof eta, "  ~%.0f min left", left / 60);
            } else if (done) {
                std::snprintf(eta, sizeof eta, "  ~%.0f s left", left);
            }
            std::fprintf(stderr, "\r\033[Kheroes %zu/%zu  %.1f hero-hours/s%s", done, heroes_, rate, eta);
            std::fflush(stderr);
        }
    }
    bool shown_;
    std::size_t heroes_;
    double hours_;
    std::atomic<std::size_t> done_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

void WriteText(const std::string& path, const std::string& text) {
    platform::WriteFileAtomically(path, text);
}

// The one place `sim merge` reads a report's file.
Report ReadReport(const std::string& path) {
    const std::vector<std::uint8_t> bytes = platform::ReadFileBytes(path);
    return ReportFromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

std::string ReplayCommand(const SimOptions& options, std::uint64_t seed) {
    std::ostringstream out;
    // The hours and the policy file go with the seed, because a replay under other settings would
    // not be the same run.
    out << "gloomhold sim --replay " << seed << " --hours " << options.hours;
    if (options.policyFile) out << " --policy " << *options.policyFile;
    return out.str();
}

// The report's outputs: the JSON file, the chart, the table and each breach or bot error with its
// last actions.
int Publish(const Report& report, const SimOptions& options, const SimPages& pages) {
    if (options.out) WriteText(*options.out, ReportToJson(report).dump(1) + "\n");
    if (options.chart) WriteText(*options.chart, ChartSvg(report));
    if (pages.html) WriteText(*pages.html, ReportHtml(report));
    std::cout << SummaryTable(report);
    bool stopped = false;
    for (const HeroRecord& hero : report.heroes) {
        // A bot error is told apart from the game's breaches, with the same lines to replay it.
        const Breach* stop = hero.breach ? &*hero.breach : hero.botError ? &*hero.botError : nullptr;
        if (!stop) continue;
        stopped = true;
        std::cout << "\nhero " << hero.index << " (seed " << hero.seed << ") stopped by "
                  << (hero.breach ? "a breach" : "a bot error") << " in hour " << stop->hour << ", frame "
                  << stop->frame << ": " << stop->what << "\n  last actions:\n";
        for (const std::string& line : stop->lastActions)
            std::cout << "    " << line << "\n";
        std::cout << "  replay: " << ReplayCommand(options, hero.seed) << "\n";
    }
    // The files and the table are already written by now, so a status of 1 still comes with the
    // full report.
    return stopped ? 1 : 0;
}

}  // namespace

Report Simulate(const SimOptions& options) {
    if (options.heroes < 1) throw std::runtime_error("--heroes must be at least 1");
    // Written as a negation so that NaN is refused too; a test for hours <= 0 would let it
    // through.
    if (!(options.hours > 0) || options.hours > kMostHours)
        throw std::runtime_error("--hours must be above 0 and at most 10000");
    // The policy and the shard are read before any thread starts, so a bad one fails the command
    // before a hero plays.
    const Policy policy = options.policyFile ? LoadPolicy(*options.policyFile) : Policy{};
    const Shard shard = ParseShard(options.shard);

    struct Job {
        int index;
        std::uint64_t seed;
    };
    std::vector<Job> jobs;
    if (options.replay) {
        // The given seed is the hero's own and does not go through HeroSeed; the hero count and
        // the shard do not affect a replay.
        jobs.push_back({0, *options.replay});
    } else {
        // Shard K of M takes every M-th hero: with 10 heroes, 2/4 plays indices 1, 5 and 9. The M
        // shards together cover each index once, and the seed comes from the index in the whole
        // run, so a hero has the same seed in a shard as in an unsplit run.
        for (int i = 0; i < options.heroes; ++i)
            if (i % shard.m == shard.k - 1) jobs.push_back({i, HeroSeed(options.seed, i)});
    }

    unsigned threads = options.threads > 0 ? static_cast<unsigned>(options.threads)
                                           : std::max(1u, std::thread::hardware_concurrency());
    // No more threads than jobs, but still one when a shard has no heroes.
    threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(jobs.size(), 1)));

    // Both lists get their full size here and each job writes only its own entry, so the threads
    // need no lock; they must not be resized while the pool runs.
    std::vector<std::optional<HeroResult>> results(jobs.size());
    std::vector<std::exception_ptr> failures(jobs.size());
    std::atomic<std::size_t> next{0};
    {
        // The block ends after the joins, so the object outlives the workers that call it, and its
        // line is erased before a failure is rethrown or the table printed.
        Progress progress(!options.quiet && isatty(STDERR_FILENO), jobs.size(), options.hours);
        auto work = [&] {
            // The atomic increment gives each job to exactly one thread, and a thread ends when
            // its number passes the last job.
            for (std::size_t j = next.fetch_add(1); j < jobs.size(); j = next.fetch_add(1)) {
                HeroOptions hero;
                hero.index = jobs[j].index;
                hero.seed = jobs[j].seed;
                hero.hours = options.hours;
                hero.policy = policy;
                hero.assetsDir = options.assetsDir;
                hero.tempBase = options.tempDir.value_or("");
                hero.plant = options.plant;
                hero.plantFromHour = options.plantFromHour;
                hero.watch = options.watch;
                hero.stop = options.stop;
                try {
                    results[j] = PlayHero(hero);
                } catch (...) {
                    // An exception leaving a thread's function would end the whole process, so it
                    // is kept for the calling thread, and the other jobs go on.
                    failures[j] = std::current_exception();
                }
                progress.HeroDone();
            }
        };
        std::vector<std::thread> pool;
        // Counting starts at 1 because the calling thread works too. With one thread everything
        // runs on the caller, which ReplayInWindow uses to keep input and drawing on the thread
        // that made the window.
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
        for (std::thread& t : pool)
            t.join();
    }
    // The failure rethrown is the first in job order, not in time. Past this loop every result
    // holds a value, which the loop that fills the report relies on.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);

    Report report;
    // The size of the whole run, not of this shard.
    report.heroesTotal = options.replay ? 1 : options.heroes;
    report.hours = options.hours;
    report.seed = options.replay ? *options.replay : options.seed;
    report.policy = policy.ToJson();
    for (std::optional<HeroResult>& result : results)
        report.Add(std::move(result->record), result->fights, result->towerFloors);
    return report;
}

namespace {

int ReplayInWindow(SimOptions options, const SimPages& pages) {
    window::WindowOptions look;
    look.fontFile = engine::Settings::Current().UiFont();
    window::WindowHost shown(look);
    options.threads = 1;
    auto last = std::chrono::steady_clock::now();
    // The callback refers to locals of this function, which is sound because Simulate returns
    // before they are destroyed.
    options.watch = [&shown, &last](engine::GameLoop& loop) {
        if (!shown.PollInput(loop)) return false;
        shown.Draw(loop);
        // One frame of game time takes one sixtieth of a second on the screen.
        last += std::chrono::microseconds(16667);
        // Sleeping until a fixed moment, rather than for a fixed time, keeps drawing time from
        // adding up; after a slow frame the next ones wait less until they have caught up.
        std::this_thread::sleep_until(last);
        return true;
    };
    return Publish(Simulate(options), options, pages);
}

int RunParsed(const SimOptions& options, const SimPages& pages) {
    if (options.merge) {
        std::vector<Report> reports;
        for (const std::string& file : options.mergeFiles)
            reports.push_back(ReadReport(file));
        return Publish(MergeReports(reports), options, pages);
    }
    if (options.window) {
        if (!options.replay) throw std::runtime_error("--window shows a --replay");
        return ReplayInWindow(options, pages);
    }
    return Publish(Simulate(options), options, pages);
}

}  // namespace

int RunSimCommand(SimOptions options) {
    return RunSimCommand(std::move(options), SimPages{});
}

int RunSimCompare(const CompareOptions& options) {
    const Comparison comparison = CompareReports(ReadReport(options.a), ReadReport(options.b));
    if (options.out) WriteText(*options.out, ComparisonToJson(comparison).dump(1) + "\n");
    std::cout << ComparisonTable(comparison);
    // The status is 0 whatever the comparison shows.
    return 0;
}

int RunSimCommand(SimOptions options, const SimPages& pages) {
    // Declared outside the try block, so the handlers stay in place until the interruption message
    // is printed.
    StopOnSignals signals;
    options.stop = &gStop;
    try {
        return RunParsed(options, pages);
    } catch (const SimInterrupted&) {
        std::cerr << "gloomhold: sim interrupted; the heroes' data folders are removed\n";
        // The shell's customary status for SIGINT, 128 + 2; a SIGTERM returns the same.
        return 130;
    }
}

}  // namespace sim
