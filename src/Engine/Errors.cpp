/*
 * Turns a caught exception into one line of text, counts it, keeps it as the thread's last error
 * and logs it.
 */
#include "Engine/Errors.h"

#include "Engine/Log.h"

namespace engine {

namespace {
thread_local std::uint64_t tErrorCount = 0;
thread_local std::string tLastError;

std::string Describe(std::exception_ptr error) {
    try {
        // Rethrowing gives the handlers below the typed exception; `error` must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

void ReportCallbackError(std::string_view where, std::exception_ptr error) {
    ++tErrorCount;
    tLastError = std::string(where) + ": " + Describe(error);
    Log::Error(tLastError);
}

std::uint64_t CallbackErrorCount() {
    return tErrorCount;
}

std::string LastCallbackError() {
    return tLastError;
}

}  // namespace engine
