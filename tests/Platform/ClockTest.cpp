// Local dates and times as the save file writes them, under several zones, and the per-thread clock
// that tests and the headless host set.
#include "Platform/Clock.h"
#include "Platform/Services.h"

#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/ZoneScope.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testsupport::ZoneScope;

// Instants here are counts of microseconds since 1970 in UTC, so the other constants and the
// expected values are built up from this one.
constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kHour = 3600 * kSecond;
// 2026-01-15T00:00:00Z
constexpr std::int64_t kJan15Utc = 1'768'435'200 * kSecond;

// An instant is the local wall clock minus the offset. Midnight at +08:00 therefore falls eight
// hours before midnight UTC, and at -03:30 three and a half hours after it.
TEST(ClockTest, LocalMidnightIsWrittenWithTheZonesOffset) {
    struct Case {
        const char* zone;
        const char* text;
        std::int64_t utc;
    };
    for (const Case& c : {Case{testsupport::kUtc, "2026-01-15T00:00:00+00:00", kJan15Utc},
                          Case{testsupport::kBeijing, "2026-01-15T00:00:00+08:00", kJan15Utc - 8 * kHour},
                          Case{testsupport::kNewfoundlandStandard, "2026-01-15T00:00:00-03:30",
                               kJan15Utc + 3 * kHour + kHour / 2},
                          Case{testsupport::kNewYork, "2026-01-15T00:00:00-05:00", kJan15Utc + 5 * kHour}}) {
        SCOPED_TRACE(c.zone);
        // The zone must be in force before FromLocal runs, because FromLocal takes the offset from
        // it.
        ZoneScope zone(c.zone);
        const DateTime midnight = Clock::FromLocal(2026, 1, 15);
        EXPECT_EQ(midnight.ToIso8601(), c.text);
        EXPECT_EQ(midnight.utcMicroseconds, c.utc);
        EXPECT_EQ(midnight.ToDisplayText(), "2026-01-15 00:00:00");
    }
}

// The same zone gives -05:00 in January, so the offset has to be looked up for the date being
// converted, not once per zone.
TEST(ClockTest, SummerTimeGivesTheSummerOffset) {
    ZoneScope zone(testsupport::kNewYork);
    EXPECT_EQ(Clock::FromLocal(2026, 7, 1).ToIso8601(), "2026-07-01T00:00:00-04:00");
}

TEST(ClockTest, FractionIsWrittenOnlyWhenNotZeroWithoutTrailingZeros) {
    struct Case {
        std::int64_t micros;
        const char* text;
    };
    // Zeros before the first significant digit stay and those after the last go: 120'000 gives
    // .12, while 1 gives .000001. In the last row a whole second carries over and only 10
    // microseconds remain as the fraction.
    for (const Case& c :
         {Case{0, "2026-01-15T00:00:00+00:00"}, Case{500'000, "2026-01-15T00:00:00.5+00:00"},
          Case{120'000, "2026-01-15T00:00:00.12+00:00"}, Case{1, "2026-01-15T00:00:00.000001+00:00"},
          Case{999'999, "2026-01-15T00:00:00.999999+00:00"},
          Case{kSecond + 10, "2026-01-15T00:00:01.00001+00:00"}}) {
        SCOPED_TRACE(c.text);
        // The offset is given directly, so the result doesn't depend on the machine's zone. The
        // parentheses are needed because the preprocessor would otherwise split the macro's
        // argument at the comma inside the braces.
        EXPECT_EQ((DateTime{kJan15Utc + c.micros, 0}).ToIso8601(), c.text);
    }
}

TEST(ClockTest, InstantsBeforeTheEpochSplitIntoDayAndTimeCorrectly) {
    // Division that truncates toward zero would put -1 in second 0 with a negative fraction.
    // Rounding down gives second -1 and 999'999 microseconds.
    EXPECT_EQ((DateTime{-1, 0}).ToIso8601(), "1969-12-31T23:59:59.999999+00:00");
    // The offset is applied before the split into day and time: one second before the epoch plus
    // 60 minutes is 00:59:59 on 1 January 1970.
    EXPECT_EQ((DateTime{-kSecond, 60}).ToIso8601(), "1970-01-01T00:59:59+01:00");
    EXPECT_EQ(DateTime::ParseIso8601("0001-01-01T00:00:00+00:00").ToIso8601(), "0001-01-01T00:00:00+00:00");
}

// The -00:30 row matters because its hour part is zero and can't carry the sign, so reading and
// writing must both handle the sign apart from the hours.
TEST(ClockTest, ParsingGivesBackWhatWasWritten) {
    for (const char* text :
         {"2026-01-15T00:00:00+08:00", "1999-12-31T23:59:59.999999-03:30", "2026-06-01T12:34:56.5+00:00",
          "2024-02-29T07:08:09.0001+14:00", "2026-01-15T00:00:00-00:30"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DateTime::ParseIso8601(text).ToIso8601(), text);
    }
}

TEST(ClockTest, ParsingReadsTheInstantAndTheOffset) {
    ZoneScope zone(testsupport::kUtc);
    struct Case {
        const char* text;
        std::int64_t utc;
        int offset;
    };
    // The offset is subtracted to reach UTC: 20:30 on the 14th at -210 minutes is 00:00 on the
    // 15th. Fraction digits count by their place, so .1 is 100'000 microseconds, and a seventh
    // digit is cut off, not rounded: .1234567 gives 123'456.
    for (const Case& c :
         {Case{"2026-01-15T08:00:00+08:00", kJan15Utc, 480}, Case{"2026-01-15T00:00:00Z", kJan15Utc, 0},
          Case{"2026-01-14T20:30:00-03:30", kJan15Utc, -210},
          Case{"2026-01-15T00:00:00.1234567Z", kJan15Utc + 123'456, 0},
          Case{"2026-01-15T00:00:00.1Z", kJan15Utc + 100'000, 0}}) {
        SCOPED_TRACE(c.text);
        const DateTime time = DateTime::ParseIso8601(c.text);
        EXPECT_EQ(time.utcMicroseconds, c.utc);
        EXPECT_EQ(time.offsetMinutes, c.offset);
    }
}

TEST(ClockTest, TextWithoutOffsetIsLocalTime) {
    ZoneScope zone(testsupport::kBeijing);
    // With no offset in the text, the zone in force supplies +08:00, so 08:00 local is midnight
    // UTC and the quarter second is kept.
    const DateTime time = DateTime::ParseIso8601("2026-01-15T08:00:00.25");
    EXPECT_EQ(time.utcMicroseconds, kJan15Utc + kSecond / 4);
    EXPECT_EQ(time.ToIso8601(), "2026-01-15T08:00:00.25+08:00");
}

// Seven fraction digits are accepted elsewhere in these tests, but eight are refused here. The
// calendar is checked as well as the shape, so 29 February fails in 2025, and nothing may follow
// the offset, not even a blank.
TEST(ClockTest, ParsingRejectsOtherShapesQuotingTheText) {
    for (const char* text : {"",
                             "2026-01-15",
                             "2026-1-15T00:00:00",
                             "2026-01-15 00:00:00",
                             "2026-01-15t00:00:00",
                             "2026-02-30T00:00:00",
                             "2025-02-29T00:00:00",
                             "2026-13-01T00:00:00",
                             "2026-01-15T24:00:00",
                             "2026-01-15T00:60:00",
                             "2026-01-15T00:00:60",
                             "2026-01-15T00:00:00.",
                             "2026-01-15T00:00:00.12345678Z",
                             "2026-01-15T00:00:00+0800",
                             "2026-01-15T00:00:00+08",
                             "2026-01-15T00:00:00+08:00 ",
                             "2026-01-15T00:00:00z",
                             "2026-01-15T00:00:00Z+08:00",
                             "+2026-01-15T00:00:00",
                             "2026-01-15T00:00:00+24:00"}) {
        SCOPED_TRACE(text);
        // A plain EXPECT_THROW would check only the type, and the message matters too. Reaching
        // ADD_FAILURE means nothing was thrown.
        try {
            DateTime::ParseIso8601(text);
            ADD_FAILURE() << "should have been rejected";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(fmt::format("\"{}\"", text)));
        }
    }
}

TEST(ClockTest, DateOfALateEveningIsTheLocalDateNotTheUtcOne) {
    // 22:00 at -03:30 is already the next day in UTC.
    ZoneScope zone(testsupport::kNewfoundlandStandard);
    const DateTime evening = Clock::FromLocal(2026, 1, 15, 22, 0, 0);
    // Equality compares only the instant, so this passes although one side carries offset 0 and
    // the other -210.
    EXPECT_EQ(DateTime::ParseIso8601("2026-01-16T01:30:00Z"), evening);
    // The day is cut from the wall clock at the value's offset. Cutting the UTC instant would give
    // the 16th.
    EXPECT_EQ(evening.Date().ToIso8601(), "2026-01-15T00:00:00-03:30");
    EXPECT_EQ(evening.Date(), Clock::FromLocal(2026, 1, 15));
}

TEST(ClockTest, DateTakesTheOffsetOfItsOwnMidnight) {
    // Daylight saving began at 02:00 that morning: noon is at -04:00, midnight still at -05:00.
    ZoneScope zone(testsupport::kNewYork);
    const DateTime noon = Clock::FromLocal(2026, 3, 8, 12, 0, 0);
    EXPECT_EQ(noon.ToIso8601(), "2026-03-08T12:00:00-04:00");
    // Noon is 16:00 UTC and this midnight 05:00 UTC, only eleven hours apart. Taking twelve hours
    // off noon would land at 23:00 on the 7th, so Date has to look the offset up again for
    // midnight.
    EXPECT_EQ(noon.Date().ToIso8601(), "2026-03-08T00:00:00-05:00");
}

TEST(ClockTest, AddingTimeFollowsTheLocalZoneAcrossDaylightSaving) {
    ZoneScope zone(testsupport::kNewYork);
    const DateTime beforeChange = Clock::FromLocal(2026, 3, 8, 1, 30, 0);
    // Elapsed time is added to the instant and the offset is then found anew: 01:30 at -05:00 is
    // 06:30 UTC, and an hour later, 07:30 UTC, reads 03:30 at -04:00.
    EXPECT_EQ(beforeChange.AddMinutes(60).ToIso8601(), "2026-03-08T03:30:00-04:00");
    EXPECT_EQ(beforeChange.AddMinutes(60) - beforeChange, std::chrono::hours(1));
    EXPECT_EQ(beforeChange.AddSeconds(0.25).ToIso8601(), "2026-03-08T01:30:00.25-05:00");
    EXPECT_EQ(beforeChange.AddSeconds(-90).ToIso8601(), "2026-03-08T01:28:30-05:00");
}

// The zone in force is UTC, so +08:00 is not its offset for this instant. Such a value keeps its
// own offset, and the date rolls over on that wall clock.
TEST(ClockTest, AddingTimeKeepsAForeignFixedOffset) {
    ZoneScope zone(testsupport::kUtc);
    const DateTime shanghai = DateTime::ParseIso8601("2026-01-15T23:50:00+08:00");
    EXPECT_EQ(shanghai.AddMinutes(30).ToIso8601(), "2026-01-16T00:20:00+08:00");
}

TEST(ClockTest, ComparisonsAndDifferencesLookAtTheInstant) {
    const DateTime utc = DateTime::ParseIso8601("2026-01-15T00:00:00Z");
    const DateTime beijing = DateTime::ParseIso8601("2026-01-15T08:00:00+08:00");
    const DateTime later = DateTime::ParseIso8601("2026-01-15T00:00:00.000001Z");
    // These differ in offset, 0 against 480, yet are equal. A test that cares about the offset
    // must compare ToIso8601 or offsetMinutes instead.
    EXPECT_EQ(utc, beijing);
    EXPECT_LT(beijing, later);
    EXPECT_GT(later, utc);
    EXPECT_LE(utc, beijing);
    EXPECT_EQ(later - utc, std::chrono::microseconds(1));
    EXPECT_EQ(utc - later, std::chrono::microseconds(-1));
}

TEST(ClockTest, DisplayTextIsTheWallClockOfTheOffset) {
    ZoneScope zone(testsupport::kBeijing);
    EXPECT_EQ(Clock::FromLocal(2026, 1, 5, 8, 5, 9).ToDisplayText(), "2026-01-05 08:05:09");
    // The value's own -03:30 decides the wall clock, not the Beijing zone in force. The .75 is
    // dropped without rounding up to second 10.
    EXPECT_EQ(DateTime::ParseIso8601("2026-01-05T08:05:09.75-03:30").ToDisplayText(), "2026-01-05 08:05:09");
}

TEST(ClockTest, FromLocalRejectsDatesThatDoNotExist) {
    EXPECT_NO_THROW(Clock::FromLocal(2024, 2, 29));
    // Each row is year, month, day, hour, minute, second. The C library's mktime would silently
    // turn 31 April into 1 May, so out-of-range fields have to be caught explicitly. Second 60 is
    // refused too.
    for (auto [y, mo, d, h, mi, s] : {std::array{2025, 2, 29, 0, 0, 0}, std::array{2026, 4, 31, 0, 0, 0},
                                      std::array{2026, 0, 1, 0, 0, 0}, std::array{2026, 1, 1, 24, 0, 0},
                                      std::array{2026, 1, 1, 0, -1, 0}, std::array{2026, 1, 1, 0, 0, 60}}) {
        SCOPED_TRACE(::testing::PrintToString(std::array{y, mo, d, h, mi, s}));
        EXPECT_THROW(Clock::FromLocal(y, mo, d, h, mi, s), std::invalid_argument);
    }
}

// mktime returns -1 on failure, which is also the right answer for this very second in UTC, so the
// return value alone can't signal an error.
TEST(ClockTest, OneSecondBeforeTheEpochIsNotMistakenForAnError) {
    ZoneScope zone(testsupport::kUtc);
    EXPECT_EQ(Clock::FromLocal(1969, 12, 31, 23, 59, 59).utcMicroseconds, -kSecond);
}

TEST(ClockTest, TheSystemClockIsTheDefault) {
    Clock::ResetSource();
    const auto system = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const DateTime now = Clock::Now();
    EXPECT_LT(std::abs(now.utcMicroseconds - system), 60 * kSecond);
    EXPECT_EQ(now.offsetMinutes, Clock::LocalOffsetMinutes(now.utcMicroseconds));
    const DateTime today = Clock::Today();
    // This is read after Today, so if midnight falls between the first two readings, today still
    // matches this later date.
    const DateTime after = Clock::Now().Date();
    EXPECT_TRUE(today == now.Date() || today == after) << today.ToIso8601();  // midnight may pass in between
}

// The source belongs to the thread and would outlive a test that set it. Resetting it in TearDown
// also covers a test that an ASSERT ends early.
class ClockSourceTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::ResetSource(); }
};

TEST_F(ClockSourceTest, NowAndTodayComeFromTheInjectedSource) {
    ZoneScope zone(testsupport::kBeijing);
    // The function runs again at each reading, so its FromLocal call needs the zone to be in force
    // then, not just when the source is set.
    Clock::SetSource([] { return Clock::FromLocal(2026, 1, 15, 23, 59, 30); });
    EXPECT_EQ(Clock::Now().ToIso8601(), "2026-01-15T23:59:30+08:00");
    EXPECT_EQ(Clock::Today().ToIso8601(), "2026-01-15T00:00:00+08:00");
}

TEST_F(ClockSourceTest, ResettingOrAnEmptySourceBringsBackTheSystemClock) {
    Clock::SetSource([] { return DateTime{0, 0}; });
    // This proves the injected source was really in use; without it, the checks for a recent time
    // would pass even if SetSource did nothing.
    ASSERT_EQ(Clock::Now().utcMicroseconds, 0);
    Clock::ResetSource();
    EXPECT_GT(Clock::Now().utcMicroseconds, kJan15Utc - 365 * 24 * kHour);
    Clock::SetSource([] { return DateTime{0, 0}; });
    // A fake source is set again just before this, so the return to the system clock must come
    // from the null function and not from the earlier reset.
    Clock::SetSource(nullptr);
    EXPECT_GT(Clock::Now().utcMicroseconds, kJan15Utc - 365 * 24 * kHour);
}

// A counting source reads its counter afresh at each "now", as a game loop's virtual clock does;
// its instant alone and the function it hands out agree with the full reading, across a
// daylight-saving change and at sub-microsecond counts that round either way.
TEST_F(ClockSourceTest, ACountingSourceRunsFromItsBaseByTheCountersSeconds) {
    ZoneScope zone(testsupport::kNewYork);
    const DateTime base = Clock::FromLocal(2026, 3, 8, 1, 59, 0);  // a minute before the clocks go on
    double elapsed = 0;
    // The clock keeps the counter's address and sees later assignments to it, so the variable must
    // live as long as anything reads through this source.
    Clock::SetSource(base, &elapsed);
    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds are rounded to the nearest microsecond before the offset is chosen. 59.9999994
    // rounds down and stays at -05:00; 59.9999996 rounds up to a full minute, reaching the change
    // at 07:00 UTC, and reads 03:00 at -04:00. A negative count runs backwards from the base.
    for (const Case& c :
         {Case{0, "2026-03-08T01:59:00-05:00"}, Case{59.9999994, "2026-03-08T01:59:59.999999-05:00"},
          Case{59.9999996, "2026-03-08T03:00:00-04:00"}, Case{90.25, "2026-03-08T03:00:30.25-04:00"},
          Case{-60, "2026-03-08T01:58:00-05:00"}}) {
        SCOPED_TRACE(c.seconds);
        elapsed = c.seconds;
        const DateTime now = Clock::Now();
        EXPECT_EQ(now.ToIso8601(), c.text);
        EXPECT_EQ(now.offsetMinutes, base.AddSeconds(c.seconds).offsetMinutes);
        EXPECT_EQ(Clock::NowUtcMicroseconds(), now.utcMicroseconds);
        EXPECT_EQ(Clock::Source()().ToIso8601(), c.text);
    }
    // The function handed out keeps counting with the counter, and can be put back as the source.
    const std::function<DateTime()> saved = Clock::Source();
    // The reset in between makes sure the reading below comes from the saved function and not from
    // the counting source still being installed.
    Clock::ResetSource();
    Clock::SetSource(saved);
    elapsed = 3600;
    EXPECT_EQ(Clock::Now().ToIso8601(), "2026-03-08T03:59:00-04:00");
}

TEST_F(ClockSourceTest, TheInstantAloneIsNowsInstantForEverySource) {
    Clock::SetSource([] { return DateTime{kJan15Utc + 7, 480}; });
    EXPECT_EQ(Clock::NowUtcMicroseconds(), kJan15Utc + 7);
    Clock::ResetSource();
    const std::int64_t before = Clock::Now().utcMicroseconds;
    const std::int64_t instant = Clock::NowUtcMicroseconds();
    const std::int64_t after = Clock::Now().utcMicroseconds;
    // The system clock moves between calls, so the instant is bracketed by two full readings
    // instead of being compared for equality.
    EXPECT_LE(before, instant);
    EXPECT_LE(instant, after);
}

TEST_F(ClockSourceTest, EachWorldsThreadHasItsOwnClock) {
    Clock::SetSource([] { return DateTime{kJan15Utc, 0}; });
    std::int64_t otherThreadNow = 0;
    std::int64_t otherThreadInjected = 0;
    bool refusedWithoutServices = false;
    std::thread other([&] {
        otherThreadNow = Clock::Now().utcMicroseconds;
        try {
            // Setting a source needs Services installed on the calling thread; without them it
            // throws logic_error, although reading the clock still works.
            Clock::SetSource([] { return DateTime{7, 0}; });
        } catch (const std::logic_error&) {
            refusedWithoutServices = true;
        }
        Services services;
        // Declared after the services it refers to, the scope is destroyed before them when the
        // thread's function ends.
        ServicesScope scope(services);
        Clock::SetSource([] { return DateTime{42, 0}; });
        otherThreadInjected = Clock::Now().utcMicroseconds;
    });
    // The results are plain variables written by the other thread, so they may be read only after
    // the join.
    other.join();
    EXPECT_NE(otherThreadNow, kJan15Utc) << "a thread without services reads the system's clock";
    EXPECT_TRUE(refusedWithoutServices) << "and has none of its own to change";
    EXPECT_EQ(otherThreadInjected, 42);
    // The 42 set on the other thread must leave this thread's source as it was.
    EXPECT_EQ(Clock::Now().utcMicroseconds, kJan15Utc);
}

}  // namespace
}  // namespace platform
