/*
 * Declares the commands and options of the `gloomhold` program, parses the arguments into plain
 * option structs and hands those to the command that was named. CLI11 writes straight into the
 * structs, so they are locals of RunCli that outlive the parse, and no command runs until parsing
 * has succeeded. Playing is what remains when no other command was parsed: it goes to the window,
 * to a headless console or to the screenshot renderer. A parse error exits with the code CLI11
 * gives it, while an exception that leaves a command is told on stderr and becomes exit code 2.
 */
#include "App/Cli.h"

#include <unistd.h>
#include <charconv>
#include <climits>
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

// The one unit that includes CLI11: its header alone takes longer to compile than most of our
// files, so every command's options, the simulator's included, are declared here.
#include <CLI/CLI.hpp>

#include "App/ToolCommands.h"
#include "Engine/Log.h"
#include "Host/Console.h"
#include "Host/GameHost.h"
#include "Platform/Excerpt.h"
#include "Platform/Files.h"
#include "Sim/SimCommand.h"
#include "Window/PlayWindow.h"

namespace app {

using host::Console;
using host::ConsoleFailure;
using host::GameHost;
using host::HostOptions;
using host::ToolOptions;

namespace {

// The folder options every command takes.
using CommonOptions = ToolOptions;

// CLI11 keeps references to the fields of `common`, so the struct must live until the parse is
// done. The options belong to the command they are added to and are given after its name, as in
// `gloomhold save check --data-dir D`.
void AddCommonOptions(CLI::App& command, CommonOptions& common) {
    command.add_option("--data-dir", common.dataDir,
                       "the game's data folder: saves and the log (default $XDG_DATA_HOME/gloomhold)");
    command.add_option("--config", common.configFile,
                       "the settings file (default $XDG_CONFIG_HOME/gloomhold/settings.toml)");
    command.add_option(
        "--assets", common.assetsDir,
        "the read-only asset folder with scenes/ and image/ (default: next to the executable)");
}

// A slot number: CLI11's own range check would print its limits as 300-digit numbers.
const CLI::Validator kSlotNumber(
    [](std::string& text) {
        // Wider than the int a slot is kept in, so that 2147483648 still parses and is then
        // refused by the range test; a number too large even for long long sets `error`.
        long long number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars stops at the first character it cannot use, so "3x" gives 3 without an error;
        // only the test on `end` refuses it.
        if (error == std::errc() && end == text.data() + text.size() && number >= 1 && number <= INT_MAX)
            return std::string();
        // For a CLI11 validator an empty string means accepted, and any other text is the message
        // of the refusal.
        return std::string("save slots are numbered from 1");
    },
    "SLOT");

// A seed is a whole number from 0 to 2^64-1, written in digits: CLI11 would take "-1", 2^64 or
// "1e23" and make 18446744073709551615 of each, a seed nobody asked for.
const CLI::Validator kSeedNumber(
    [](std::string& text) {
        std::uint64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Refuses an empty text, a sign or an exponent. 18446744073709551616 is all digits and
        // passes here, but from_chars reports it as out of range.
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        if (digits && error == std::errc() && end == text.data() + text.size()) return std::string();
        return "must be a whole number from 0 to 18446744073709551615, not " + platform::QuotedExcerpt(text);
    },
    "SEED");

// A script holds commands typed or generated for a test, nothing near this.
constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;
// The longest line of a failure told on stderr: the failing script line comes with it, and a line
// of megabytes pasted into a terminal helps nobody.
constexpr std::size_t kMaxToldLine = 400;

// Each line of `text` cut to a short excerpt.
std::string WithShortLines(std::string_view text) {
    // Cutting each line by itself keeps the short lines around a long one whole. A final newline
    // stays, and none is added where there was none.
    std::string shortened;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        shortened += platform::Shortened(line, kMaxToldLine);
        // The last line has no newline. Going on would compute npos + 1, which wraps to 0, remove
        // nothing and loop for ever.
        if (end == std::string_view::npos) break;
        shortened += '\n';
        text.remove_prefix(end + 1);
    }
    return shortened;
}

// What the options of `play` fill. The initial values are also what a bare `gloomhold` plays with.
// An empty optional means "not given", which a plain number could not tell from a real choice such
// as seed 0 or scene 0.
struct PlayOptions {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::uint64_t> seed;
    double fps = 60;
    std::optional<std::string> today;
    std::optional<int> scene;
    std::optional<std::string> screenshot;
    int frames = 1;
};

// Copies only what both ways of playing share. The clock, the frame time limit and write-behind
// keep HostOptions' own defaults until Play sets those its branch needs.
HostOptions MakeHostOptions(const CommonOptions& common, const PlayOptions& play) {
    HostOptions host;
    host.dataDir = common.dataDir;
    host.configFile = common.configFile;
    host.assetsDir = common.assetsDir;
    host.seed = play.seed;
    host.today = play.today;
    host.scene = play.scene;
    return host;
}

// Runs a script file, "-" for standard input. Returns the exit code.
int RunScriptFrom(Console& console, const std::string& script) {
    // A failure is the script's last output, so it is gathered and told shortened when the script stops.
    std::ostringstream failure;
    int code = 0;
    if (script == "-") {
        code = RunScript(console, std::cin, "<stdin>", std::cout, failure);
    } else {
        // The file is read whole before the first command runs, so one that cannot be read ends
        // with code 2 and no command carried out.
        std::istringstream in;
        try {
            in.str(platform::ReadFileText(script, kMaxScriptBytes));
        } catch (const platform::FileError& e) {
            std::cerr << "gloomhold: cannot read the script: " << e.what() << "\n";
            return 2;
        }
        code = RunScript(console, in, script, std::cout, failure);
    }
    std::cerr << WithShortLines(failure.view());
    return code;
}

// The debug console on a terminal: failures are reported and the session goes on.
int RunInteractive(Console& console) {
    // Commands piped in get no prompt, so "> " does not mix with the output another program reads.
    const bool terminal = isatty(STDIN_FILENO);
    std::string line;
    for (;;) {
        if (terminal) std::cout << "> " << std::flush;
        if (!std::getline(std::cin, line)) break;
        try {
            const std::string output = console.Execute(line);
            if (!output.empty()) std::cout << output << "\n";
        } catch (const ConsoleFailure& failure) {
            // Told on stdout, among the other output. Only a ConsoleFailure keeps the session
            // going; another exception leaves the loop and ends the program through RunCli.
            std::cout << failure.what() << "\n";
        }
    }
    // End of input is the normal way out, so the code is 0 even when some commands failed; a
    // script's code comes from RunScript instead.
    return 0;
}

// Chooses the way to play. With --headless or --screenshot the host gets a virtual clock; given
// both, --screenshot decides. Without either the game runs in the window. In both branches
// `console` works on the loop of `host`, so `host` must be declared first, to be destroyed last.
int Play(const CommonOptions& common, const PlayOptions& play) {
    // Refused before a host is built, so a wrong rate starts nothing.
    if (play.fps <= 0) throw std::runtime_error("--fps must be above 0");
    if (play.screenshot || play.headless) {
        HostOptions options = MakeHostOptions(common, play);
        options.virtualClock = true;
        GameHost host(options);
        Console console(host.Loop(), play.fps);
        if (play.screenshot) {
            if (play.script) {
                // The script brings the game to the state to be drawn. If it fails, nothing is
                // rendered and its code becomes the exit code.
                if (const int code = RunScriptFrom(console, *play.script); code != 0) return code;
            }
            return window::RenderScreenshotTo(host.Loop(), *play.screenshot, play.frames, play.fps);
        }
        return play.script ? RunScriptFrom(console, *play.script) : RunInteractive(console);
    }
    // The window branch never reads the script, so the option is refused rather than silently
    // ignored.
    if (play.script) throw std::runtime_error("--script runs with --headless or --screenshot");
    HostOptions options = MakeHostOptions(common, play);
    // The 1.0 makes this a floating-point division; 1 / 3 would be 0.
    options.maxFrameTime = 1.0 / 3;
    // Real time: a save's fsync must not hold up the frame it was made in.
    options.writeBehind = true;
    GameHost host(options);
    Console console(host.Loop(), play.fps);
    return window::PlayInWindow(host.Loop(), console);
}

// `gloomhold sim` and `sim merge`, filling the simulator's options.
struct SimCommandLine {
    // The parent CLI::App owns these commands, so the pointers hold only as long as it lives. They
    // are kept to ask, after the parse, which command was given.
    CLI::App* command = nullptr;
    CLI::App* merge = nullptr;
    CLI::App* compare = nullptr;
};

// Binds the options to the caller's structs, which must outlive the parse. `sim` and `merge` fill
// the same `options` and `pages`, while `compare` has a struct of its own.
SimCommandLine AddSimCommand(CLI::App& cli, sim::SimOptions& options, sim::SimPages& pages,
                             sim::CompareOptions& compare) {
    SimCommandLine sim;
    sim.command = cli.add_subcommand(
        "sim", "the balance simulator: a bot plays many heroes headless, every step checked");
    sim.command
        ->add_option("--heroes", options.heroes, "heroes to play, each a fresh hero in a world of its own")
        ->capture_default_str();
    sim.command
        ->add_option("--hours", options.hours, "hours of game time each hero plays (60 frames/s virtual)")
        ->capture_default_str();
    sim.command->add_option("--threads", options.threads, "threads to play on (default: one per core)");
    sim.command->add_option("--seed", options.seed, "the simulation seed: each hero's seed is made from it")
        ->check(kSeedNumber)
        ->capture_default_str();
    sim.command->add_option("--policy", options.policyFile,
                            "a TOML file of the bot's policy (default: built in)");
    sim.command->add_option("--out", options.out, "write the report as JSON to this file");
    sim.command->add_option("--chart", options.chart,
                            "write an SVG chart of level, coins, area and boss wins over the hours");
    sim.command->add_option("--html", pages.html, "write the report as one self-contained HTML page");
    sim.command->add_option("--shard", options.shard, "play only the K-th of M slices of the heroes (K/M)");
    sim.command
        ->add_option("--replay", options.replay, "play the one hero with this seed (from a breach report)")
        ->check(kSeedNumber);
    sim.command->add_option("--assets", options.assetsDir,
                            "the asset folder (default: next to the executable)");
    sim.command
        ->add_option("--temp", options.tempDir,
                     "make the heroes' data folders on disk in DIR, to look at their files while they play "
                     "(default: each is held in memory)")
        ->type_name("DIR");
    sim.command->add_flag("--quiet", options.quiet, "no progress line");
    sim.command->add_flag("--window", options.window,
                          "with --replay: show the hero's play in a window, in real time (close it to stop)");
    // Shares options.out, options.chart and pages.html with `sim` itself. What tells the two apart
    // later is options.merge, which RunCli sets after the parse.
    sim.merge =
        sim.command->add_subcommand("merge", "combine the reports of shards of one simulation exactly");
    sim.merge->add_option("reports", options.mergeFiles, "the shards' JSON reports")->required();
    sim.merge->add_option("--out", options.out, "write the merged report as JSON to this file");
    sim.merge->add_option("--chart", options.chart, "write an SVG chart of the merged report");
    sim.merge->add_option("--html", pages.html, "write the merged report as one self-contained HTML page");
    sim.compare = sim.command->add_subcommand(
        "compare", "two policies on the same heroes: medians, differences and bootstrap intervals");
    sim.compare->add_option("a", compare.a, "the report of policy A (JSON)")->required();
    sim.compare->add_option("b", compare.b, "the report of policy B, same seed, heroes and hours")
        ->required();
    sim.compare->add_option("--out", compare.out, "write the comparison as JSON to this file");
    return sim;
}

}  // namespace

int RunCli(int argc, char** argv) {
    CLI::App cli{"Gloomhold: an offline auto-battle action RPG. Without a command it plays in a window.",
                 "gloomhold"};
    // At most one command. With none, no option struct is touched and the last line of RunCli
    // plays with the defaults.
    cli.require_subcommand(0, 1);

    CommonOptions common;
    PlayOptions play;
    CLI::App* playCommand = cli.add_subcommand(
        "play", "play in a window (the default), headless with a script, or render a screenshot");
    AddCommonOptions(*playCommand, common);
    playCommand->add_flag("--headless", play.headless,
                          "run without a window; commands come from --script or stdin");
    playCommand->add_option("--script", play.script, "a script of console commands, - for standard input");
    playCommand->add_option("--seed", play.seed, "the world seed: the same seed plays the same game")
        ->check(kSeedNumber);
    // Has no validator here: Play itself refuses 0 and below.
    playCommand->add_option("--fps", play.fps, "frames per second of virtual time (headless, screenshot)")
        ->capture_default_str();
    playCommand->add_option("--today", play.today, "the local date the game believes it is (YYYY-MM-DD)");
    playCommand->add_option(
        "--scene", play.scene,
        "the scene to start in (default: the start scene 0, else the lowest scene there is)");
    playCommand->add_option("--screenshot", play.screenshot, "render offscreen and write this PNG");
    playCommand->add_option("--frames", play.frames, "frames to render for --screenshot, after the script")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();

    // One pair of structs serves all four save commands. They cannot mix, since exactly one of the
    // four must be given.
    CommonOptions saveCommon;
    SaveCommandOptions save;
    CLI::App* saveCommand = cli.add_subcommand("save", "read, write and check save files");
    saveCommand->require_subcommand(1);
    CLI::App* decode = saveCommand->add_subcommand("decode", "print the decrypted JSON of a save file");
    CLI::App* encode = saveCommand->add_subcommand(
        "encode", "write a save file from JSON (atomically; the old one is kept as .bak)");
    CLI::App* check =
        saveCommand->add_subcommand("check", "exit 0 when the save file loads, else say why it does not");
    CLI::App* newKey = saveCommand->add_subcommand(
        "new-key",
        "after the settings file lost its save key: move the saves it wrote aside (renamed to "
        "*.lost-key, never deleted) and make a new key");
    AddCommonOptions(*newKey, saveCommon);
    for (CLI::App* c : {decode, check}) {
        AddCommonOptions(*c, saveCommon);
        auto* file = c->add_option("file", save.file, "the save file");
        auto* slot = c->add_option("--slot", save.slot, "a save slot of the data folder instead of a file");
        // Giving both a file and a slot is a parse error. Giving neither passes the parser, so
        // that case is tested after the parse.
        file->excludes(slot);
        slot->check(kSlotNumber);
    }
    AddCommonOptions(*encode, saveCommon);
    encode->add_option("json", save.json, "the JSON document, - for standard input")->required();
    // Unlike decode and check, encode takes no save file path: its target is a slot, and the slot
    // is required.
    encode->add_option("--slot", save.slot, "the save slot to write")->required()->check(kSlotNumber);

    CommonOptions dataCommon;
    std::string catalog;
    CLI::App* dataCommand = cli.add_subcommand("data", "print a catalog of the game as JSON");
    AddCommonOptions(*dataCommand, dataCommon);
    // The names allowed here must match what RunDataCommand tells apart: it sends any name but the
    // three item catalogs to the world exporter, so a new item catalog has to be added in both
    // places.
    dataCommand->add_option("catalog", catalog, "potions, equipment, affixes, skills, maps, monsters or npcs")
        ->required()
        ->check(CLI::IsMember({"potions", "equipment", "affixes", "skills", "maps", "monsters", "npcs"}));

    sim::SimOptions simOptions;
    sim::SimPages simPages;
    sim::CompareOptions compareOptions;
    const SimCommandLine simCommand = AddSimCommand(cli, simOptions, simPages, compareOptions);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives here as well, since CLI11 throws for it; exit prints the help and returns
        // 0, or prints the error and returns its code.
        return cli.exit(e);
    }

    try {
        if (simCommand.command->parsed()) {
            // `sim` counts as parsed when one of its subcommands is, so compare has to be asked
            // for before the simulator's own options are used.
            if (simCommand.compare->parsed()) return sim::RunSimCompare(compareOptions);
            simOptions.merge = simCommand.merge->parsed();
            return sim::RunSimCommand(std::move(simOptions), simPages);
        }
        if (dataCommand->parsed()) {
            // Named so that the world lives until RunDataCommand has returned; an unnamed
            // temporary would be destroyed at the end of this statement.
            const auto world = host::MakeToolWorld(dataCommon);
            return RunDataCommand(catalog);
        }
        if (saveCommand->parsed()) {
            // The action is the name the subcommand was declared with, and RunSaveCommand compares
            // that text, so renaming a subcommand here means changing it there too.
            for (CLI::App* c : {decode, encode, check, newKey})
                if (c->parsed()) save.action = c->get_name();
            // Tested before the world is made. Being a runtime_error it ends in code 2, whereas
            // RunSaveCommand turns a DataError, such as a save that does not exist, into code 1.
            if ((save.action == "decode" || save.action == "check") && !save.file && !save.slot)
                throw std::runtime_error("save " + save.action + " needs a FILE or --slot N");
            const auto world = host::MakeToolWorld(saveCommon);
            return RunSaveCommand(save);
        }
        // Reached by `play` and by no command at all, which is why playCommand is never asked
        // whether it was parsed.
        return Play(common, play);
    } catch (const std::exception& e) {
        std::cerr << "gloomhold: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
