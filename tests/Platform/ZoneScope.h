#pragma once
// Sets the process time zone (TZ) for one test and puts the previous one back afterwards. POSIX zone
// strings ("CST-8", "EST5EDT,M3.2.0,M11.1.0") need no zone database, so the tests run anywhere.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "Platform/Clock.h"

namespace platform::testsupport {

class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        Clock::ReloadZone();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;
    ~ZoneScope() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        Clock::ReloadZone();
    }

private:
    std::optional<std::string> previous_;
};

// Zones the tests use: no offset, east of UTC, west of UTC by a half hour, and one with daylight saving.
inline constexpr const char* kUtc = "UTC0";
inline constexpr const char* kBeijing = "CST-8";
inline constexpr const char* kNewfoundlandStandard = "<-0330>3:30";
inline constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

}  // namespace platform::testsupport
