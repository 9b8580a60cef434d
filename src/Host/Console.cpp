/*
 * Turns one line of debug-console text into one action on the running game, and runs whole scripts
 * that way. Execute splits the line into words and picks the handler by the first one; the handler
 * works through the game loop, the record registry or a control found by ResolveControl, and
 * returns the text to print. Failures leave Execute as ConsoleFailure, which RunScript turns into
 * a message and exit code 1. Between commands the console keeps the pointer state and two separate
 * positions in the captured log, so the order of the commands in a script matters.
 */
#include "Host/Console.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "Engine/Behaviour.h"
#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/Errors.h"
#include "Engine/GameLoop.h"
#include "Engine/KeyBindings.h"
#include "Engine/Records.h"
#include "Engine/Scene.h"
#include "Engine/Text.h"
#include "Platform/Excerpt.h"
#include "Platform/Json.h"

namespace host {

using engine::Json;

namespace {

// wait and frames run at most a day of virtual time: beyond it a frame count means nothing.
constexpr double kMostVirtualSeconds = 86400;
// An expect-print failure shows the two values it compared, cut only when they are huge.
constexpr std::size_t kLongExcerpt = 4096;

// Printed as it stands by the help command. It is kept apart from the dispatch chain in Execute,
// so a command added or changed there has to be changed here by hand.
constexpr const char* kHelp =
    "call TARGET.Operation [ARG...]   invoke an operation of a behaviour of this scene or of a record\n"
    "set RECORD.Field VALUE           assign a public field of a record\n"
    "print RECORD[.Member...]         print a record's public state as JSON\n"
    "press CONTROL                    press a button as a player would\n"
    "wait SECONDS | frames N          run frames of virtual time\n"
    "text CONTROL                     print a control's text or state\n"
    "expect CONTROL \"TEXT\"            fail unless the control's text is TEXT\n"
    "expect-scene N                   fail unless scene N is shown\n"
    "expect-log \"TEXT\"                fail unless a log line after the last one matched holds TEXT\n"
    "expect-print RECORD.Member JSON  fail unless the member's JSON equals JSON\n"
    "press-nothing                    a press on the background: clears the selection\n"
    "key Escape | key Return          strike a key: presses the first button the scene binds to it\n"
    "click X Y                        a click at canvas point (X, Y), through the window's hit test\n"
    "drag X1 Y1 X2 Y2                 the mouse held down at one canvas point and let go at another\n"
    "scene | dump | log | help        scene number | visible controls | new log lines | this text\n"
    "CONTROL is Behaviour.field, Behaviour.field[i] or @ControlName, then [i] for a child (a\n"
    "container's copy) and /Name for a control below: @ItemList[2]/SellButton.";

// Being noreturn lets callers test a pointer, call this and then use the pointer, and lets
// ExpectLog end with it without a return value.
[[noreturn]] void Fail(const std::string& message) {
    throw ConsoleFailure(message);
}

// The count includes the command word itself, so a command with one argument asks for 2. Handlers
// call this before they index into words.
void NeedWords(const std::vector<Word>& words, std::size_t count, const char* usage) {
    if (words.size() != count) Fail(std::string("usage: ") + usage);
}

// Cuts at the first dot only, so "A.B.C" gives "A" and "B.C". A missing dot, or nothing on either
// side of it (".B", "A."), fails with the usage text, so both halves returned are non-empty.
std::pair<std::string, std::string> SplitTarget(const std::string& text, const char* usage) {
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) Fail(std::string("usage: ") + usage);
    return {text.substr(0, dot), text.substr(dot + 1)};
}

// Converts one word to the type an operation or field declares. A String takes the word whether
// quoted or not; the other types refuse a quoted word, so "3" in quotes does not pass for a
// number. The index counts from 0 and is shown from 1.
engine::Arg ArgumentFor(engine::ArgType type, const Word& word, std::size_t index) {
    if (type == engine::ArgType::String) return word.text;
    if (word.quoted) {
        Fail("argument " + std::to_string(index + 1) + " must be " + std::string(engine::ArgTypeName(type)) +
             ", got the text " + platform::QuotedExcerpt(word.text));
    }
    return engine::ArgFromWord(type, word.text);
}

// Walks dotted members of a view: object members by name (letter case ignored when nothing matches
// exactly), list entries by position.
const Json& Walk(const Json& root, const std::vector<std::string>& path, const std::string& recordName) {
    // The result points into root, so root must outlive it. An empty path returns root itself.
    const Json* at = &root;
    std::string walked = recordName;
    for (const std::string& member : path) {
        const Json* next = nullptr;
        if (at->is_object()) {
            next = platform::FindMember(*at, member);
        } else if (at->is_array()) {
            // The end pointer shows whether the whole member was a number: "2x" stops at x and is
            // refused. The empty test is needed because strtoul accepts "" as 0 with end at the
            // terminator. "-1" wraps to a huge value and fails the size test.
            char* end = nullptr;
            const unsigned long index = std::strtoul(member.c_str(), &end, 10);
            if (!member.empty() && *end == '\0' && index < at->size()) next = &(*at)[index];
        }
        if (!next) Fail(platform::Shortened(walked) + " has no member " + platform::QuotedExcerpt(member));
        at = next;
        // Grows only after a step succeeds, so the error names the last place that was reached and
        // then the member missing there.
        walked += "." + member;
    }
    return *at;
}

// Writes one control a line, indented two blanks per depth, then its children in order. A hidden
// control ends its branch: nothing below it is written, even children that are shown themselves.
void DumpControl(engine::Control& control, int depth, std::ostringstream& out) {
    if (!control.IsShown()) return;
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << engine::KindName(control.Kind()) << " "
        << control.Name();
    const std::string state = control.StateText();
    if (!state.empty()) {
        std::string oneLine;
        // A line break in the state becomes the two characters \n, which keeps the dump at one
        // line a control.
        for (char c : state)
            oneLine += c == '\n' ? std::string("\\n") : std::string(1, c);
        // 157 characters and three dots make exactly 160. The length is measured after the line
        // breaks were widened, and in bytes.
        if (oneLine.size() > 160) oneLine = oneLine.substr(0, 157) + "...";
        out << ": " << oneLine;
    }
    out << "\n";
    for (const auto& child : control.Children())
        DumpControl(*child, depth + 1, out);
}

}  // namespace

// One pass over the line with i as the read position. A blank, comment or empty line gives no
// words, while "" gives one empty quoted word. An unclosed quote throws ConsoleFailure.
std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would begin, so in a#b the # belongs to the word, while in a #b
        // it starts a comment.
        if (c == '#') break;
        Word word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // An escape takes the next character with it, so \" does not close the text. Only
                // n and t are translated; another character stands for itself. A backslash at the
                // very end of the line has nothing to take, is kept as text, and the quote then
                // counts as unclosed.
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    word.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    continue;
                }
                word.text += d;
            }
            if (!closed) Fail("a quoted text is not closed");
        } else {
            // A bare word runs to the next blank, so a quote in its middle is an ordinary
            // character: a"b" is one word of four characters. After a closing quote no blank is
            // needed, so "a"b is two words.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word.text += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {
// Without a renderer a label counts by its own box: scripts place their clicks by the layout's rects.
float HeadlessContentHeight(const engine::ScrollView& view) {
    return engine::ContentHeight(view, [](const engine::Label& label) { return label.GetRect().h; });
}
}  // namespace

Console::Console(engine::GameLoop& loop, double fps)
    : loop_(loop),
      fps_(fps),
      pointer_(
          [](const engine::ScrollView& view) {
              const engine::Scrollbar* bar = view.GetScrollbar();
              return engine::ScrollShift(bar ? bar->Value() : 1, HeadlessContentHeight(view),
                                         view.GetRect().h);
          },
          HeadlessContentHeight) {
    // Written as a negation so that nan, for which each comparison is false, is refused too.
    // RunFrames divides by this value.
    if (!(fps > 0)) throw std::invalid_argument("frames per second must be above 0");
}

// Each command runs inside one try block, so errors from the engine and from the handlers come out
// as the same exception type. A line without words does nothing, not even apply a pending scene.
std::string Console::Execute(std::string_view line) {
    const std::vector<Word> words = SplitWords(line);
    if (words.empty()) return {};
    const std::string& command = words[0].text;
    // An error in a callback may show only in this count and not as an exception, so it is taken
    // before the command and compared after it.
    const std::uint64_t errorsBefore = engine::CallbackErrorCount();
    std::string output;
    try {
        if (command == "call") {
            output = Call(words);
        } else if (command == "set") {
            output = Set(words);
        } else if (command == "print") {
            output = Print(words);
        } else if (command == "press") {
            output = Press(words);
        } else if (command == "wait") {
            NeedWords(words, 2, "wait SECONDS");
            const double seconds =
                std::get<float>(engine::ArgFromWord(engine::ArgType::Float, words[1].text));
            // Also refuses nan and inf.
            if (!(seconds >= 0 && seconds <= kMostVirtualSeconds))
                Fail("wait needs a number of seconds from 0 to 86400");
            // Rounds up to whole frames. The small subtraction absorbs float rounding: 0.1 read as
            // a float is slightly above 0.1, so at 60 frames per second the product is about
            // 6.00000009, which would round up to 7 instead of 6. A wait of 0 still gives 0
            // frames.
            output = RunFrames(static_cast<long long>(std::ceil(seconds * fps_ - 1e-6)));
        } else if (command == "frames") {
            NeedWords(words, 2, "frames N");
            const int count = std::get<int>(engine::ArgFromWord(engine::ArgType::Int, words[1].text));
            // As many frames as a day of virtual time holds, like wait.
            const auto most = static_cast<long long>(std::ceil(kMostVirtualSeconds * fps_));
            // At 60 frames per second the limit is 86400 * 60 = 5184000 frames.
            if (count < 0 || count > most)
                Fail("frames needs a count from 0 to " + std::to_string(most) + " (a day at " +
                     engine::FormatNumber(fps_) + " frames per second)");
            output = RunFrames(count);
        } else if (command == "text") {
            output = Text(words);
        } else if (command == "expect") {
            output = Expect(words);
        } else if (command == "expect-scene") {
            output = ExpectScene(words);
        } else if (command == "expect-log") {
            output = ExpectLog(words);
        } else if (command == "expect-print") {
            output = ExpectPrint(words);
        } else if (command == "scene") {
            output = std::to_string(engine::Scenes::Current());
        } else if (command == "key") {
            output = Key(words);
        } else if (command == "press-nothing") {
            NeedWords(words, 1, "press-nothing");
            loop_.PressNothing();
        } else if (command == "click") {
            output = Click(words);
        } else if (command == "drag") {
            output = Drag(words);
        } else if (command == "dump") {
            output = Dump();
        } else if (command == "log") {
            output = NewLogLines();
        } else if (command == "help") {
            output = kHelp;
        } else {
            Fail("unknown command " + platform::QuotedExcerpt(command) + " (try help)");
        }
        // Stays inside the try, and before the error count is compared, so a failure while the new
        // scene comes up is charged to the command that asked for it. A command that throws skips
        // this step.
        loop_.ApplyPendingScene();
    } catch (const ConsoleFailure&) {
        // ConsoleFailure is itself a std::exception, so without this handler the next one would
        // catch it and put "error: " before a message that is already complete.
        throw;
    } catch (const std::exception& e) {
        Fail(std::string("error: ") + e.what());
    }
    // The command's output is dropped in this case; the caller gets the last callback error
    // instead.
    if (engine::CallbackErrorCount() != errorsBefore) Fail("error: " + engine::LastCallbackError());
    return output;
}

// Finds the operation on a behaviour of the current scene first and on a record second, so a
// behaviour hides a record of the same name. Without a scene only records are searched.
std::string Console::Call(const std::vector<Word>& words) {
    constexpr const char* kUsage = "call TARGET.Operation [ARG...]";
    if (words.size() < 2) Fail(std::string("usage: ") + kUsage);
    const auto [target, opName] = SplitTarget(words[1].text, kUsage);
    const engine::Operation* op = nullptr;
    // Stays null when the target is a record; only a behaviour's operation gets an object to work
    // on.
    void* self = nullptr;
    engine::Scene* scene = loop_.CurrentScene();
    if (engine::Behaviour* b = scene ? scene->FindBehaviour(target) : nullptr) {
        op = b->Type().FindOperation(opName);
        self = b;
    } else if (const engine::RecordInfo* record = engine::RecordRegistry::Global().Find(target)) {
        op = record->FindOperation(opName);
    } else {
        Fail("unknown target " + platform::QuotedExcerpt(target) + " (neither a behaviour of scene " +
             std::to_string(engine::Scenes::Current()) + " nor a record)");
    }
    if (!op) Fail(platform::QuotedExcerpt(target) + " has no operation " + platform::QuotedExcerpt(opName));
    const std::size_t given = words.size() - 2;
    // The count must match exactly, since the loop below reads one declared type for each given
    // word. The 2 words left out are the command and its target.
    if (given != op->args.size()) {
        Fail(target + "." + opName + " takes " + std::to_string(op->args.size()) + " argument(s), got " +
             std::to_string(given));
    }
    std::vector<engine::Arg> args;
    for (std::size_t i = 0; i < given; ++i)
        args.push_back(ArgumentFor(op->args[i], words[i + 2], i));
    const Json result = engine::ResultJson(op->Call(self, args));
    // A null result prints nothing, so RunScript writes no empty line for it.
    return result.is_null() ? std::string() : result.dump();
}

std::string Console::Set(const std::vector<Word>& words) {
    constexpr const char* kUsage = "set RECORD.Field VALUE";
    NeedWords(words, 3, kUsage);
    const auto [recordName, fieldName] = SplitTarget(words[1].text, kUsage);
    const engine::RecordInfo* record = engine::RecordRegistry::Global().Find(recordName);
    if (!record) Fail("unknown record " + platform::QuotedExcerpt(recordName));
    const engine::RecordField* field = record->FindField(fieldName);
    if (!field)
        Fail(platform::QuotedExcerpt(recordName) + " has no public field " +
             platform::QuotedExcerpt(fieldName));
    // The value counts as argument 1 in a conversion error, hence index 0.
    field->set(ArgumentFor(field->type, words[2], 0));
    return {};
}

// Splits the word at its dots: the first part names the record, the rest is the path for Walk.
// With the record name alone the whole view is printed.
std::string Console::Print(const std::vector<Word>& words) {
    NeedWords(words, 2, "print RECORD[.Member...]");
    std::vector<std::string> path;
    std::stringstream parts(words[1].text);
    // getline yields no empty piece after a final dot, so "A." reads like "A", but "A..b" does
    // yield an empty member between the dots.
    for (std::string part; std::getline(parts, part, '.');)
        path.push_back(part);
    if (path.empty()) path.emplace_back();  // `print ""`: a record without a name, which none has
    const engine::RecordInfo* record = engine::RecordRegistry::Global().Find(path.front());
    if (!record || !record->view) Fail("unknown record " + platform::QuotedExcerpt(path.front()));
    // Held in a local because Walk returns a reference into it; the text is made before it goes.
    const Json view = record->view();
    const std::string recordName = path.front();
    path.erase(path.begin());
    return Walk(view, path, recordName).dump();
}

// Goes straight to the loop with the button and uses no canvas point, unlike Click. The checks
// make a script fail with a reason where the button could not be pressed.
std::string Console::Press(const std::vector<Word>& words) {
    NeedWords(words, 2, "press CONTROL");
    engine::Control& control = ResolveControl(words[1].text);
    auto* button = dynamic_cast<engine::Button*>(&control);
    if (!button)
        Fail(words[1].text + " is a " + std::string(engine::KindName(control.Kind())) + ", not a button");
    if (!button->IsShownInTree()) Fail(words[1].text + " is hidden");
    if (!button->IsInteractable()) Fail(words[1].text + " is not interactable");
    loop_.Press(*button);
    return {};
}

// An unknown key or a missing scene is a failure, but a known key that finds no button is not, so
// a script must check the effect with an expect command.
std::string Console::Key(const std::vector<Word>& words) {
    NeedWords(words, 2, "key Escape | key Return");
    const std::string& key = words[1].text;
    if (!engine::IsKnownKey(key)) Fail("unknown key " + platform::QuotedExcerpt(key) + " (Escape or Return)");
    if (!loop_.CurrentScene()) Fail("no scene is shown");
    // As in the window: a key with nothing to press now does nothing, and says nothing.
    loop_.PressKey(key);
    return {};
}

namespace {
// The conversion can yield nan or infinity, which would make no sense in a hit test, so both are
// refused here.
float CanvasWord(const Word& word) {
    const float value = std::get<float>(engine::ArgFromWord(engine::ArgType::Float, word.text));
    if (!std::isfinite(value)) Fail("\"" + word.text + "\" is not a point of the canvas");
    return value;
}
}  // namespace

std::string Console::Click(const std::vector<Word>& words) {
    NeedWords(words, 3, "click X Y");
    if (!loop_.CurrentScene()) Fail("no scene is shown");
    pointer_.Click(loop_, CanvasWord(words[1]), CanvasWord(words[2]));
    return {};
}

std::string Console::Drag(const std::vector<Word>& words) {
    NeedWords(words, 5, "drag X1 Y1 X2 Y2");
    if (!loop_.CurrentScene()) Fail("no scene is shown");
    // All four numbers are converted before the pointer goes down, so a bad word cannot leave it
    // held for later commands.
    const float x1 = CanvasWord(words[1]), y1 = CanvasWord(words[2]);
    const float x2 = CanvasWord(words[3]), y2 = CanvasWord(words[4]);
    pointer_.Down(loop_, x1, y1);
    // In a few moves, as a hand would: the drag passes its threshold before it ends.
    constexpr int kMoves = 4;
    // Starts at 1 because Down already stood at the first point. From x 0 to 100 the moves go to
    // 25, 50, 75 and 100, so the pointer is at the end point before it is let go.
    for (int i = 1; i <= kMoves; ++i)
        pointer_.Move(loop_, x1 + (x2 - x1) * i / kMoves, y1 + (y2 - y1) * i / kMoves);
    pointer_.Up(loop_, x2, y2);
    return {};
}

// Each frame gets the same step and nothing sleeps here: 120 frames at 60 per second advance 2
// virtual seconds.
std::string Console::RunFrames(long long count) {
    const double step = 1.0 / fps_;
    for (long long i = 0; i < count; ++i)
        loop_.RunFrame(step);
    return {};
}

std::string Console::Text(const std::vector<Word>& words) {
    NeedWords(words, 2, "text CONTROL");
    return ResolveControl(words[1].text).StateText();
}

// Compares the whole text, case and blanks included. The failure shows both as JSON strings, so
// line breaks and quotes in them become visible.
std::string Console::Expect(const std::vector<Word>& words) {
    NeedWords(words, 3, "expect CONTROL \"TEXT\"");
    const std::string actual = ResolveControl(words[1].text).StateText();
    if (actual != words[2].text) {
        Fail("expect " + words[1].text + "\n  expected: " + Json(words[2].text).dump() +
             "\n  actual:   " + Json(actual).dump());
    }
    return {};
}

// A switch caused by an earlier command is already applied by Execute, so no wait is needed in
// between.
std::string Console::ExpectScene(const std::vector<Word>& words) {
    NeedWords(words, 2, "expect-scene N");
    const int expected = std::get<int>(engine::ArgFromWord(engine::ArgType::Int, words[1].text));
    const int actual = engine::Scenes::Current();
    if (actual != expected) {
        Fail("expect-scene\n  expected: " + std::to_string(expected) +
             "\n  actual:   " + std::to_string(actual));
    }
    return {};
}

// Searches forward from expectLogFrom_ by plain substring. Only a match moves the position, and
// lines passed over are gone for later calls: with lines A, B, C, expecting B moves it to 2, and
// then A fails while C still matches.
std::string Console::ExpectLog(const std::vector<Word>& words) {
    NeedWords(words, 2, "expect-log \"TEXT\"");
    const auto& lines = log_.Lines();
    for (std::size_t i = expectLogFrom_; i < lines.size(); ++i) {
        if (lines[i].text.find(words[1].text) != std::string::npos) {
            // The next expect-log looks after this line, so two lines of one call can both be expected.
            expectLogFrom_ = i + 1;
            return {};
        }
    }
    std::string seen;
    for (std::size_t i = expectLogFrom_; i < lines.size(); ++i)
        seen += "\n    " + lines[i].text;
    Fail("expect-log\n  expected a line holding: " + Json(words[1].text).dump() +
         "\n  lines since the last expect-log:" + (seen.empty() ? std::string(" none") : seen));
}

// Compares parsed values and not text, so blanks and the way the JSON was typed do not matter.
std::string Console::ExpectPrint(const std::vector<Word>& words) {
    NeedWords(words, 3, "expect-print RECORD.Member JSON");
    // Print checks for exactly two words, so the expected value is left off.
    const std::string actualText = Print({words[0], words[1]});
    Json expected;
    try {
        // Quotes around a word are removed by SplitWords before this, so both 5 and "5" are read
        // as the number 5. To expect the string 5, write "\"5\"".
        expected = platform::ParseJson(words[2].text);
    } catch (const std::exception&) {
        expected = Json(words[2].text);  // a bare text compares as a JSON string
    }
    const Json actual = platform::ParseJson(actualText);
    if (actual != expected) {
        Fail("expect-print " + platform::Shortened(words[1].text) +
             "\n  expected: " + platform::JsonExcerpt(expected, kLongExcerpt) +
             "\n  actual:   " + platform::JsonExcerpt(actual, kLongExcerpt));
    }
    return {};
}

// Lists the scene's controls without the root itself, whose children start at depth 1 below the
// heading.
std::string Console::Dump() {
    engine::Scene* scene = loop_.CurrentScene();
    if (!scene) return "no scene";
    std::ostringstream out;
    out << "scene " << scene->Number() << " (" << scene->Name() << ")\n";
    for (const auto& child : scene->Root().Children())
        DumpControl(*child, 1, out);
    std::string text = out.str();
    // RunScript ends each output with a line break of its own, so the last one here would leave an
    // empty line.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Returns the lines since the last log command and moves logShownTo_ past them. This position is
// separate from expectLogFrom_, so showing lines does not use them up for ExpectLog, nor the other
// way round.
std::string Console::NewLogLines() {
    const auto& lines = log_.Lines();
    std::string out;
    for (; logShownTo_ < lines.size(); ++logShownTo_) {
        if (!out.empty()) out += "\n";
        out += "[" + std::string(engine::LogLevelName(lines[logShownTo_].level)) + "] " +
               lines[logShownTo_].text;
    }
    return out;
}

namespace {
// Splits "Name[3]" into the name and the index; no index is -1.
std::pair<std::string, int> SplitIndex(const std::string& step, const std::string& whole) {
    const auto open = step.find('[');
    if (open == std::string::npos) return {step, -1};
    // Refuses "Name[3" and "[3]". Calling back() is fine here, as a step that holds a bracket is
    // not empty.
    if (step.back() != ']' || open == 0) Fail("\"" + whole + "\": an index is written Name[i]");
    // Takes what lies between the brackets: "Item[12]" has size 8 and its bracket at 4, so 8 - 4 -
    // 2 = 2 characters from position 5 give "12".
    const int index = std::get<int>(
        engine::ArgFromWord(engine::ArgType::Int, step.substr(open + 1, step.size() - open - 2)));
    if (index < 0) Fail("\"" + whole + "\": an index counts from 0");
    return {step.substr(0, open), index};
}

// Expects an index of 0 or more; callers treat -1 as no index and do not come here with it.
engine::Control& ChildAt(engine::Control& control, int index, const std::string& whole) {
    const auto& children = control.Children();
    if (static_cast<std::size_t>(index) >= children.size())
        Fail("\"" + whole + "\": \"" + control.Name() + "\" has " + std::to_string(children.size()) +
             " child(ren), none at " + std::to_string(index));
    return *children[static_cast<std::size_t>(index)];
}
}  // namespace

// Resolves the first step within the scene, then each later step below the control found so far.
// It returns a reference and fails if any step finds nothing. The reference belongs to the present
// scene, so handlers use it at once and do not keep it.
engine::Control& Console::ResolveControl(const std::string& name) {
    if (!loop_.CurrentScene()) Fail("no scene is shown");
    // Split at each '/', as reading the name a piece at a time would: nothing after a last '/'.
    std::vector<std::string> steps;
    for (std::size_t from = 0; from < name.size();) {
        // Without a further slash find gives npos, which min turns into the end of the name; from
        // then passes the end and the loop stops. "A/B/" gives A and B.
        const std::size_t slash = std::min(name.find('/', from), name.size());
        steps.emplace_back(name, from, slash - from);
        from = slash + 1;
    }
    if (steps.empty() || steps.front().empty()) Fail("\"" + name + "\" names no control");
    engine::Control* at = &ResolveFirst(steps.front(), name);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const auto [childName, index] = SplitIndex(steps[i], name);
        engine::Control* found = nullptr;
        // Asks each child in turn rather than the control itself, and stops at the first hit, so
        // among equal names the one under the earlier child wins.
        for (const auto& child : at->Children())
            if ((found = child->Find(childName))) break;
        if (!found)
            Fail("\"" + name + "\": nothing named \"" + childName + "\" below \"" + at->Name() + "\"");
        at = index < 0 ? found : &ChildAt(*found, index, name);
    }
    return *at;
}

// Uses the scene without a null test, because ResolveControl has already made sure there is one.
// The whole name is passed along only for error messages.
engine::Control& Console::ResolveFirst(const std::string& first, const std::string& name) {
    engine::Scene* scene = loop_.CurrentScene();
    if (first.starts_with("@")) {
        const auto [controlName, index] = SplitIndex(first.substr(1), name);
        engine::Control* c = scene->FindControl(controlName);
        if (!c)
            Fail("scene " + std::to_string(scene->Number()) + " has no control named \"" + controlName +
                 "\"");
        // After an @ name the index picks a child of the control, whereas after Behaviour.field it
        // picks an entry of the field's own list.
        return index < 0 ? *c : ChildAt(*c, index, name);
    }
    const auto dot = first.find('.');
    if (dot == std::string::npos)
        Fail("\"" + name + "\" names no control (use Behaviour.field or @ControlName)");
    const std::string behaviourName = first.substr(0, dot);
    const auto [fieldName, index] = SplitIndex(first.substr(dot + 1), name);
    engine::Behaviour* behaviour = scene->FindBehaviour(behaviourName);
    if (!behaviour)
        Fail("scene " + std::to_string(scene->Number()) + " has no behaviour \"" + behaviourName + "\"");
    const engine::FieldBinding* field = behaviour->Type().FindField(fieldName);
    if (!field) Fail("\"" + behaviourName + "\" has no field \"" + fieldName + "\"");
    const std::vector<engine::Control*> controls = field->get(*behaviour);
    // A list without an index is refused rather than read as its first entry. A field that is not
    // a list uses entry 0, so field and field[0] mean the same there.
    if (field->many && index < 0) Fail("\"" + first + "\" is a list: add [i]");
    const std::size_t at = index < 0 ? 0 : static_cast<std::size_t>(index);
    // Covers an empty field, an index past the end and an entry that is null, so the dereference
    // below has a control.
    if (at >= controls.size() || !controls[at]) Fail("\"" + first + "\" holds no control there");
    return *controls[at];
}

// Lines count from 1, with blank and comment lines included, so the reported number matches the
// script. The stop at the first failure leaves the game as the failed command left it.
int RunScript(Console& console, std::istream& script, const std::string& name, std::ostream& out,
              std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        try {
            const std::string output = console.Execute(line);
            if (!output.empty()) out << output << "\n";
        } catch (const ConsoleFailure& failure) {
            // Output of the earlier commands is pushed out first, so it comes before the error
            // when both streams go to the same place.
            out.flush();
            err << name << ":" << number << ": " << line << "\n" << failure.what() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace host
