#pragma once
// Local dates and times, and the one clock the game reads them from. The clock can be replaced per
// thread, so a test or the headless host decides what "now" and "today" are and parallel test worlds
// do not see each other's clocks. Time zones come from the C library (TZ, localtime_r); like
// localtime_r, the clock reads a changed TZ only when told to (Clock::ReloadZone).
#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// An instant plus the UTC offset it is shown in. Comparisons look at the instant only, so the same
// moment written with two offsets is equal.
struct DateTime {
    std::int64_t utcMicroseconds = 0;  // since 1970-01-01T00:00:00Z
    int offsetMinutes = 0;             // local time = UTC + offset

    // Midnight of the same local date; its offset is the zone's offset at that midnight, which can
    // differ from this one across a daylight-saving change.
    DateTime Date() const;

    // A time in the local zone stays in the local zone (its offset follows daylight saving); a time
    // carrying some other fixed offset keeps that offset.
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }

    // "yyyy-MM-ddTHH:mm:ss", a fraction only when it is not zero (trailing zeros dropped), "+HH:MM".
    std::string ToIso8601() const;
    // The form above, with "Z" instead of an offset, or with no offset at all (read as local time).
    // Up to 7 fraction digits are accepted; digits below a microsecond are dropped.
    static DateTime ParseIso8601(std::string_view text);

    // "yyyy-MM-dd HH:mm:ss" in this time's offset.
    std::string ToDisplayText() const;

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.utcMicroseconds == b.utcMicroseconds;
    }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.utcMicroseconds <=> b.utcMicroseconds;
    }
    friend std::chrono::microseconds operator-(const DateTime& a, const DateTime& b) {
        return std::chrono::microseconds(a.utcMicroseconds - b.utcMicroseconds);
    }
};

class Clock {
public:
    // The current source's time; by default the system clock in the local zone.
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }
    // Now's instant alone, in microseconds since 1970: what a timer needs to know whether it is due,
    // without the zone's offset worked out for it.
    static std::int64_t NowUtcMicroseconds();

    // Replaces the source of this thread's world (an empty function restores the system clock);
    // throws std::logic_error on a thread without a world (platform::Services).
    static void SetSource(std::function<DateTime()> source);
    // A source that runs from `base` by the seconds `*elapsedSeconds` holds at each reading (a game
    // loop's virtual time): Now() is base.AddSeconds(*elapsedSeconds). The counter must outlive the
    // source. A timer asking every frame whether it is due then costs an addition, not a call.
    static void SetSource(DateTime base, const double* elapsedSeconds);
    static void ResetSource();
    // This thread's source, empty when it reads the system clock; a counting source comes back as a
    // function giving the same times.
    static std::function<DateTime()> Source();

    // A local wall-clock time in the current zone. A time that falls in a daylight-saving gap is
    // moved forward by the gap, as mktime does. Throws std::invalid_argument on an impossible date.
    static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The instant, with the local zone's offset at that instant.
    static DateTime FromUtc(std::int64_t utcMicroseconds);
    // The local zone's offset at an instant, in minutes.
    static int LocalOffsetMinutes(std::int64_t utcMicroseconds);
    // Reads the zone again (tzset) after TZ has changed, for every thread: offsets are remembered
    // per thread, and one remembered from the old zone would be wrong in the new one.
    static void ReloadZone();
};

}  // namespace platform
