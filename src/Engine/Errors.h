#pragma once
// Game code meets bad data by throwing. The engine catches at every callback boundary (set-up, step,
// frame, press, one resumption of a routine), logs the error and carries on; the headless driver
// counts these reports to fail the script line that caused one.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// An error whose message names the file, the entry and the problem.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Logs the exception at error level, prefixed with where it was caught.
void ReportCallbackError(std::string_view where, std::exception_ptr error);
// Reports caught in this thread's world so far.
std::uint64_t CallbackErrorCount();
std::string LastCallbackError();

// `where` is a text, or a function that makes one: a callback on the frame path then builds its name
// only when it fails.
template <class Where, class F>
void Guarded(const Where& where, F&& callback) {
    try {
        callback();
    } catch (...) {
        if constexpr (std::is_invocable_v<const Where&>) {
            ReportCallbackError(where(), std::current_exception());
        } else {
            ReportCallbackError(where, std::current_exception());
        }
    }
}

}  // namespace engine
