// The clock remembers the zone's offsets second by second; what it answers must stay exactly what the C
// library answers, at daylight-saving changes, after the zone changes, and on other threads.
#include <cmath>
#include <ctime>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Platform/Clock.h"
#include "Platform/ZoneScope.h"

namespace platform {
namespace {

using testsupport::ZoneScope;

constexpr std::int64_t kOneSecond = 1'000'000;
constexpr std::int64_t kOneHour = 3600 * kOneSecond;
// 2026-01-15T00:00:00Z
constexpr std::int64_t kZoneJan15Utc = 1'768'435'200 * kOneSecond;

// What the C library says of an instant: its local wall clock ("yyyy-MM-dd HH:mm:ss") and offset.
struct Local {
    std::string wall;
    int offsetMinutes;
};

Local FromCLibrary(std::int64_t utcMicroseconds) {
    std::int64_t second = utcMicroseconds / kOneSecond;
    if (utcMicroseconds % kOneSecond < 0) --second;
    const auto seconds = static_cast<std::time_t>(second);
    std::tm fields{};
    EXPECT_NE(localtime_r(&seconds, &fields), nullptr);
    return Local{fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}", fields.tm_year + 1900,
                             fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec),
                 static_cast<int>(fields.tm_gmtoff / 60)};
}

// Instants around a change at `change` (UTC microseconds), in an order that goes back and forth across
// it, each asked twice: the second answer comes from what the clock remembered.
std::vector<std::int64_t> AroundChange(std::int64_t change) {
    std::vector<std::int64_t> instants;
    for (std::int64_t delta : {-kOneHour, -kOneSecond, std::int64_t{-1}, std::int64_t{0}, std::int64_t{1},
                               kOneSecond - 1, kOneSecond, -kOneSecond - 1, -kOneSecond / 2, kOneHour,
                               -2 * kOneHour, kOneSecond / 2, std::int64_t{-1}})
        instants.push_back(change + delta);
    return instants;
}

TEST(ClockZoneTest, OffsetsAroundDaylightSavingChangesAreTheCLibrarys) {
    struct Case {
        const char* zone;
        std::int64_t change;  // the change, UTC
        int before, after;    // offsets in minutes
    };
    // 2026-03-08T07:00Z (02:00 EST) and 2026-11-01T06:00Z (02:00 EDT); 2026-03-29T01:00Z and
    // 2026-10-25T01:00Z in Berlin's rule.
    const std::int64_t newYorkSpring = 1'772'953'200 * kOneSecond;
    const std::int64_t newYorkAutumn = 1'793'512'800 * kOneSecond;
    const std::int64_t berlinSpring = 1'774'746'000 * kOneSecond;
    const std::int64_t berlinAutumn = 1'792'890'000 * kOneSecond;
    const char* berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    // A change half a minute past the hour: nothing coarser than a second may be taken as one offset.
    const char* oddSecond = "EST5EDT,M3.2.0/2:00:30,M11.1.0";
    for (const Case& c : {Case{testsupport::kNewYork, newYorkSpring, -300, -240},
                          Case{testsupport::kNewYork, newYorkAutumn, -240, -300},
                          Case{berlin, berlinSpring, 60, 120}, Case{berlin, berlinAutumn, 120, 60},
                          Case{oddSecond, newYorkSpring + 30 * kOneSecond, -300, -240}}) {
        SCOPED_TRACE(c.zone);
        ZoneScope zone(c.zone);
        // The table's own numbers, so the comparison below cannot pass on a zone that has no change.
        EXPECT_EQ(FromCLibrary(c.change - 1).offsetMinutes, c.before);
        EXPECT_EQ(FromCLibrary(c.change).offsetMinutes, c.after);
        for (std::int64_t instant : AroundChange(c.change)) {
            SCOPED_TRACE(instant - c.change);
            const Local expected = FromCLibrary(instant);
            for (int ask = 0; ask < 2; ++ask) {
                EXPECT_EQ(Clock::LocalOffsetMinutes(instant), expected.offsetMinutes);
                const DateTime time = Clock::FromUtc(instant);
                EXPECT_EQ(time.offsetMinutes, expected.offsetMinutes);
                EXPECT_EQ(time.ToDisplayText(), expected.wall);
            }
        }
        // Time added across the change follows it, in both directions.
        const DateTime before = Clock::FromUtc(c.change - 30 * 60 * kOneSecond);
        EXPECT_EQ(before.AddMinutes(60).offsetMinutes, c.after);
        EXPECT_EQ(before.AddMinutes(60).AddMinutes(-60).offsetMinutes, c.before);
    }
}

TEST(ClockZoneTest, AddedSecondsRoundToMicrosecondsAsStdRoundDoes) {
    ZoneScope zone(testsupport::kUtc);
    std::vector<double> seconds = {
        0,      0.4e-6,   0.5e-6,    -0.5e-6,       1.5e-6,       -1.5e-6,       2.5e-6,
        0.25,   1.0 / 60, -1.0 / 60, 3599.9999995,  1e9 + 0.5e-6, -1e9 - 0.5e-6, 4.5e9,
        -4.5e9, 9.1e12,   -9.1e12,   123456.0000005};
    // Halves near every size: k + 0.5 microseconds, as exactly as a double holds them.
    for (double k = 1; k < 1e15; k *= 7.3)
        for (double sign : {1.0, -1.0})
            seconds.push_back(sign * (std::floor(k) + 0.5) / 1e6);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int i = 0; i < 2000; ++i)
        seconds.push_back(any(random));
    for (double s : seconds) {
        SCOPED_TRACE(s);
        const auto expected = static_cast<std::int64_t>(std::round(s * 1e6));
        const DateTime later = DateTime{kZoneJan15Utc, 0}.AddSeconds(s);
        EXPECT_EQ(later.utcMicroseconds - kZoneJan15Utc, expected);
    }
}

TEST(ClockZoneTest, AnOffsetRememberedInTheOldZoneIsNotGivenInTheNewOne) {
    std::int64_t asked[] = {kZoneJan15Utc, kZoneJan15Utc + kOneSecond / 2, kZoneJan15Utc + 7 * kOneHour};
    {
        ZoneScope zone(testsupport::kBeijing);
        for (std::int64_t instant : asked)
            EXPECT_EQ(Clock::LocalOffsetMinutes(instant), 480);
    }
    ZoneScope zone(testsupport::kNewfoundlandStandard);
    for (std::int64_t instant : asked) {
        EXPECT_EQ(Clock::LocalOffsetMinutes(instant), -210);
        EXPECT_EQ(Clock::FromUtc(instant).ToIso8601().substr(19),
                  instant == asked[1] ? ".5-03:30" : "-03:30");
    }
}

TEST(ClockZoneTest, AZoneThatMktimeReadsAfreshDropsWhatTheOldOneLeft) {
    ZoneScope zone(testsupport::kUtc);
    ASSERT_EQ(Clock::LocalOffsetMinutes(kZoneJan15Utc), 0);
    ASSERT_EQ(Clock::LocalOffsetMinutes(kZoneJan15Utc + kOneHour), 0);
    // TZ changed without telling the clock; the local date-time reader (mktime) reads it anyway.
    ::setenv("TZ", testsupport::kBeijing, 1);
    const DateTime eight = Clock::FromLocal(2026, 1, 15, 8, 0, 0);
    EXPECT_EQ(eight.utcMicroseconds, kZoneJan15Utc);
    EXPECT_EQ(eight.offsetMinutes, 480);
    EXPECT_EQ(Clock::LocalOffsetMinutes(kZoneJan15Utc), 480);
    EXPECT_EQ(Clock::LocalOffsetMinutes(kZoneJan15Utc + kOneHour), 480);
}

TEST(ClockZoneTest, AnotherThreadReadsTheNewZoneToo) {
    ZoneScope utc(testsupport::kUtc);
    std::promise<void> asked, changed;
    std::future<int> second = std::async(std::launch::async, [&] {
        const int first = Clock::LocalOffsetMinutes(kZoneJan15Utc);
        asked.set_value();
        changed.get_future().wait();
        return first * 10000 + Clock::LocalOffsetMinutes(kZoneJan15Utc);
    });
    asked.get_future().wait();
    {
        ZoneScope beijing(testsupport::kBeijing);
        changed.set_value();
        EXPECT_EQ(second.get(), 0 * 10000 + 480);
    }
}

}  // namespace
}  // namespace platform
