/*
 * Looks up the services a thread works with and swaps them for a scope; scopes nest, each
 * restoring the pointer it found, so they must end in reverse order on their own thread.
 */
#include "Platform/Services.h"

#include <stdexcept>

namespace platform {

const Services& Services::System() {
    static const Services system;
    return system;
}

Services& Services::Installed(const char* what) {
    if (!tInstalled)
        throw std::logic_error(std::string("no game world on this thread to ") + what +
                               " (an engine::World puts its services in place)");
    return *tInstalled;
}

ServicesScope::ServicesScope(Services& services) : previous_(Services::tInstalled) {
    Services::tInstalled = &services;
}

ServicesScope::~ServicesScope() {
    Services::tInstalled = previous_;
}

}  // namespace platform
