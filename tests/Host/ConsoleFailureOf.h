#pragma once
// What a script line fails with, for tests that check how failures name what went wrong.
#include <string>

#include "Host/Console.h"

namespace apptest {

// The message of the console failure `line` ends in, or "(no failure)" when it runs.
inline std::string FailureOf(host::Console& console, const std::string& line) {
    try {
        console.Execute(line);
    } catch (const host::ConsoleFailure& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace apptest
