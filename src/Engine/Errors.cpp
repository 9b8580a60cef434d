/*
 * Turns a caught exception into one line of text, counts and keeps it in the current world and
 * logs it; without a world it is only logged, and the two readers answer zero and an empty text.
 */
#include "Engine/Errors.h"

#include "Engine/Log.h"
#include "Engine/World.h"

namespace engine {

namespace {
std::string Describe(std::exception_ptr error) {
    try {
        // The pointer must not be null; throwing it again is the way to reach the exception
        // inside.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

void ReportCallbackError(std::string_view where, std::exception_ptr error) {
    std::string text = std::string(where) + ": " + Describe(error);
    World* world = World::Find();
    if (!world) {
        Log::Error(text);
        return;
    }
    ++world->Errors().count;
    world->Errors().last = std::move(text);
    Log::Error(world->Errors().last);
}

std::uint64_t CallbackErrorCount() {
    const World* world = World::Find();
    return world ? world->Errors().count : 0;
}

std::string LastCallbackError() {
    const World* world = World::Find();
    return world ? world->Errors().last : std::string();
}

}  // namespace engine
