#pragma once
// Game code meets bad data by throwing. The engine catches at every callback boundary (set-up, step,
// frame, press, one resumption of a routine), logs the error and carries on; the headless driver
// counts these reports to fail the script line that caused one.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// An error whose message names the file, the entry and the problem.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Logs the exception at error level, prefixed with where it was caught.
void ReportCallbackError(std::string_view where, std::exception_ptr error);
// Reports caught on this thread so far.
std::uint64_t CallbackErrorCount();
std::string LastCallbackError();

template <class F>
void Guarded(std::string_view where, F&& callback) {
    try {
        callback();
    } catch (...) {
        ReportCallbackError(where, std::current_exception());
    }
}

}  // namespace engine
