#pragma once
// The debug console and headless script language: one command a line, '#' starts a comment.
//
//   call TARGET.Operation [ARG…]   set RECORD.Field VALUE     print RECORD[.Member…]
//   press CONTROL                  wait SECONDS               frames N
//   text CONTROL                   expect CONTROL "TEXT"      expect-scene N
//   expect-log "TEXT"              expect-print RECORD.Member JSON   (expect-log: a line after the last one
//   matched) scene | dump | log | help
//   press-nothing                  click X Y                  drag X1 Y1 X2 Y2   (canvas coordinates)
//   key Escape | key Return        (the button the scene binds to the key, as the window's key)
//
// A control is `Behaviour.field`, `Behaviour.field[i]` (a behaviour's bound field) or `@ControlName`,
// optionally followed by `[i]` (the i-th child: a container's copy) and `/Child` steps searching below.
// Commands run between frames; a scene switch they cause is applied before the next command.
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Log.h"
#include "Engine/PointerInput.h"

namespace engine {
class Control;
class GameLoop;
}  // namespace engine

namespace host {

// A command that did not do what it said: a failed expect, an unknown name, an error it caused.
class ConsoleFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits a line into words: blanks separate, double quotes group (with \n, \" and \\ escapes), '#'
// outside quotes ends the line. Quoted words keep a mark so "3" stays a text.
struct Word {
    std::string text;
    bool quoted = false;
};
std::vector<Word> SplitWords(std::string_view line);

class Console {
public:
    Console(engine::GameLoop& loop, double fps);

    // Runs one line and returns what it prints (possibly empty). Throws ConsoleFailure.
    std::string Execute(std::string_view line);

    double Fps() const { return fps_; }

private:
    std::string Call(const std::vector<Word>& words);
    std::string Set(const std::vector<Word>& words);
    std::string Print(const std::vector<Word>& words);
    std::string Press(const std::vector<Word>& words);
    std::string Key(const std::vector<Word>& words);
    std::string RunFrames(long long count);
    std::string Text(const std::vector<Word>& words);
    std::string Expect(const std::vector<Word>& words);
    std::string ExpectScene(const std::vector<Word>& words);
    std::string ExpectLog(const std::vector<Word>& words);
    std::string ExpectPrint(const std::vector<Word>& words);
    std::string Dump();
    std::string Click(const std::vector<Word>& words);
    std::string Drag(const std::vector<Word>& words);
    std::string NewLogLines();

    engine::Control& ResolveControl(const std::string& name);
    engine::Control& ResolveFirst(const std::string& first, const std::string& path);

    engine::GameLoop& loop_;
    double fps_;
    engine::LogCapture log_;
    engine::PointerInput pointer_;
    std::size_t expectLogFrom_ = 0;
    std::size_t logShownTo_ = 0;
};

// Runs a script line by line, writing each command's output to `out`. Stops at the first failure,
// writes it to `err` with the script name and line, and returns 1; returns 0 when every line passed.
int RunScript(Console& console, std::istream& script, const std::string& name, std::ostream& out,
              std::ostream& err);

}  // namespace host
