#include "Platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "Platform/Services.h"

namespace platform {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;
constexpr int kMaxFractionDigits = 7;

// Bumped whenever the zone is read again; every thread's remembered offsets then go.
std::atomic<std::uint64_t> zoneGeneration{1};

// The zone's offset only changes at its transitions, which fall on whole seconds, so the offset of a
// whole second is the offset of every instant in it. The game asks for the same few seconds many times
// a frame (now, the loop's start, a timer's due time), and the C library's conversion is by far the
// dearest part of those questions: a thread keeps the last few answers it got.
struct OffsetMemory {
    static constexpr int kSlots = 4;
    std::uint64_t generation = 0;
    int filled = 0;
    int next = 0;
    std::int64_t starts[kSlots] = {};  // each a whole second, in microseconds since 1970
    int offsets[kSlots] = {};
};
thread_local OffsetMemory offsetMemory;

// This thread's offset for the whole second holding an instant, when it has one of the current zone.
std::optional<int> RememberedOffset(std::int64_t utcMicroseconds) {
    OffsetMemory& memory = offsetMemory;
    const std::uint64_t generation = zoneGeneration.load(std::memory_order_acquire);
    if (memory.generation != generation) {
        memory.generation = generation;
        memory.filled = 0;
        memory.next = 0;
        return std::nullopt;
    }
    // Within [start, start + 1 s): no division on the way to an answer.
    for (int i = 0; i < memory.filled; ++i)
        if (static_cast<std::uint64_t>(utcMicroseconds) - static_cast<std::uint64_t>(memory.starts[i]) <
            static_cast<std::uint64_t>(kMicrosPerSecond))
            return memory.offsets[i];
    return std::nullopt;
}

// Seconds as whole microseconds, rounded as std::round rounds (halves away from zero), without the
// library call for every size a clock sees: below 2^52 the truncation to an integer is exact, and so
// is the fraction left over. The virtual clock adds its time this way at every "now".
std::int64_t RoundToMicroseconds(double seconds) {
    const double x = seconds * static_cast<double>(kMicrosPerSecond);
    if (!(std::fabs(x) < 4503599627370496.0)) return static_cast<std::int64_t>(std::round(x));
    const auto whole = static_cast<std::int64_t>(x);
    const double fraction = x - static_cast<double>(whole);
    if (fraction >= 0.5) return whole + 1;
    if (fraction <= -0.5) return whole - 1;
    return whole;
}

// Rounds toward minus infinity, so instants before 1970 still split into a day and a time of day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// The wall-clock reading of a DateTime in its own offset.
struct WallClock {
    year_month_day date;
    int hour, minute, second;
    int microsecond;
};

WallClock ToWallClock(const DateTime& time) {
    const std::int64_t local = time.utcMicroseconds + time.offsetMinutes * kMicrosPerMinute;
    const std::int64_t dayNumber = FloorDiv(local, kMicrosPerDay);
    const std::int64_t ofDay = local - dayNumber * kMicrosPerDay;
    const std::int64_t seconds = ofDay / kMicrosPerSecond;
    return WallClock{year_month_day{sys_days{days{dayNumber}}}, static_cast<int>(seconds / 3600),
                     static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                     static_cast<int>(ofDay % kMicrosPerSecond)};
}

std::string DateAndTimeText(const WallClock& wall, char separator) {
    return fmt::format("{:04d}-{:02d}-{:02d}{}{:02d}:{:02d}:{:02d}", static_cast<int>(wall.date.year()),
                       static_cast<unsigned>(wall.date.month()), static_cast<unsigned>(wall.date.day()),
                       separator, wall.hour, wall.minute, wall.second);
}

bool IsValidDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
           year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                          std::chrono::day{static_cast<unsigned>(day)}}
               .ok();
}

// A strict reader for the one ISO 8601 shape we accept; every step either matches or fails.
class IsoReader {
public:
    explicit IsoReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return position_ == text_.size(); }
    bool Take(char c) {
        if (AtEnd() || text_[position_] != c) return false;
        ++position_;
        return true;
    }
    // Exactly `count` decimal digits.
    bool Number(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (AtEnd() || text_[position_] < '0' || text_[position_] > '9') return false;
            value = value * 10 + (text_[position_++] - '0');
        }
        return true;
    }
    // One to seven digits after the point, as microseconds (digits below a microsecond dropped).
    bool Fraction(int& microseconds) {
        int digits = 0;
        std::int64_t scaled = 0;
        while (!AtEnd() && text_[position_] >= '0' && text_[position_] <= '9') {
            if (++digits > kMaxFractionDigits) return false;
            if (digits <= 6) scaled = scaled * 10 + (text_[position_] - '0');
            ++position_;
        }
        if (digits == 0) return false;
        for (int i = std::min(digits, 6); i < 6; ++i)
            scaled *= 10;
        microseconds = static_cast<int>(scaled);
        return true;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace

DateTime DateTime::Date() const {
    const WallClock wall = ToWallClock(*this);
    return Clock::FromLocal(static_cast<int>(wall.date.year()), static_cast<int>(unsigned(wall.date.month())),
                            static_cast<int>(unsigned(wall.date.day())));
}

DateTime DateTime::AddSeconds(double seconds) const {
    DateTime result{utcMicroseconds + RoundToMicroseconds(seconds), offsetMinutes};
    if (offsetMinutes == Clock::LocalOffsetMinutes(utcMicroseconds)) {
        result.offsetMinutes = Clock::LocalOffsetMinutes(result.utcMicroseconds);
    }
    return result;
}

std::string DateTime::ToIso8601() const {
    const WallClock wall = ToWallClock(*this);
    std::string text = DateAndTimeText(wall, 'T');
    if (wall.microsecond != 0) {
        std::string fraction = fmt::format("{:06d}", wall.microsecond);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += '.';
        text += fraction;
    }
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    text += fmt::format("{}{:02d}:{:02d}", offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

DateTime DateTime::ParseIso8601(std::string_view text) {
    const auto fail = [&]() -> DateTime {
        throw std::invalid_argument("not an ISO 8601 date-time (yyyy-MM-ddTHH:mm:ss[.f][Z|+HH:MM]): \"" +
                                    std::string(text) + "\"");
    };
    IsoReader reader(text);
    int year, month, day, hour, minute, second;
    if (!(reader.Number(4, year) && reader.Take('-') && reader.Number(2, month) && reader.Take('-') &&
          reader.Number(2, day) && reader.Take('T') && reader.Number(2, hour) && reader.Take(':') &&
          reader.Number(2, minute) && reader.Take(':') && reader.Number(2, second))) {
        return fail();
    }
    if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return fail();
    int microsecond = 0;
    if (reader.Take('.') && !reader.Fraction(microsecond)) return fail();

    if (reader.AtEnd()) {
        DateTime local = Clock::FromLocal(year, month, day, hour, minute, second);
        local.utcMicroseconds += microsecond;
        return local;
    }
    int offset = 0;
    if (!reader.Take('Z')) {
        const bool negative = reader.Take('-');
        if (!negative && !reader.Take('+')) return fail();
        int offsetHours, offsetMinutes;
        if (!(reader.Number(2, offsetHours) && reader.Take(':') && reader.Number(2, offsetMinutes)))
            return fail();
        if (offsetHours > 23 || offsetMinutes > 59) return fail();
        offset = (negative ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
    }
    if (!reader.AtEnd()) return fail();

    const std::int64_t dayNumber =
        sys_days{year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                std::chrono::day{static_cast<unsigned>(day)}}}
            .time_since_epoch()
            .count();
    const std::int64_t local =
        dayNumber * kMicrosPerDay + ((hour * 60 + minute) * 60 + second) * kMicrosPerSecond + microsecond;
    return DateTime{local - offset * kMicrosPerMinute, offset};
}

std::string DateTime::ToDisplayText() const {
    return DateAndTimeText(ToWallClock(*this), ' ');
}

namespace {
std::int64_t SystemUtcMicroseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
}
}  // namespace

DateTime Clock::Now() {
    const ClockSource& source = Services::Current().clock;
    if (source.elapsedSeconds) return source.base.AddSeconds(*source.elapsedSeconds);
    if (source.function) return source.function();
    return FromUtc(SystemUtcMicroseconds());
}

std::int64_t Clock::NowUtcMicroseconds() {
    const ClockSource& source = Services::Current().clock;
    // The instant AddSeconds gives, without the offsets it looks up.
    if (source.elapsedSeconds)
        return source.base.utcMicroseconds + RoundToMicroseconds(*source.elapsedSeconds);
    if (source.function) return source.function().utcMicroseconds;
    return SystemUtcMicroseconds();
}

void Clock::SetSource(std::function<DateTime()> source) {
    Services::Installed("set the clock of").clock = ClockSource{std::move(source), DateTime{}, nullptr};
}

void Clock::SetSource(DateTime base, const double* elapsedSeconds) {
    Services::Installed("set the clock of").clock = ClockSource{nullptr, base, elapsedSeconds};
}

std::function<DateTime()> Clock::Source() {
    const ClockSource& source = Services::Current().clock;
    if (source.elapsedSeconds)
        return [base = source.base, elapsed = source.elapsedSeconds] { return base.AddSeconds(*elapsed); };
    return source.function;
}

void Clock::ResetSource() {
    Services::Installed("reset the clock of").clock = ClockSource{};
}

DateTime Clock::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        throw std::invalid_argument(
            fmt::format("not a local date-time: {:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}", year, month, day,
                        hour, minute, second));
    }
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;  // let the zone rules decide whether daylight saving applies
    // mktime returns -1 both for failure and for one second before the epoch; only a success fills
    // in the weekday.
    fields.tm_wday = -1;
    const std::time_t seconds = std::mktime(&fields);
    if (seconds == static_cast<std::time_t>(-1) && fields.tm_wday == -1) {
        throw std::invalid_argument(
            fmt::format("local date-time out of range: {:04d}-{:02d}-{:02d}", year, month, day));
    }
    const int offset = static_cast<int>(fields.tm_gmtoff / 60);
    // mktime reads TZ itself: an offset remembered for this second that disagrees with it comes from
    // a zone that has since changed.
    if (RememberedOffset(static_cast<std::int64_t>(seconds) * kMicrosPerSecond).value_or(offset) != offset)
        zoneGeneration.fetch_add(1, std::memory_order_acq_rel);
    return DateTime{static_cast<std::int64_t>(seconds) * kMicrosPerSecond, offset};
}

DateTime Clock::FromUtc(std::int64_t utcMicroseconds) {
    return DateTime{utcMicroseconds, LocalOffsetMinutes(utcMicroseconds)};
}

int Clock::LocalOffsetMinutes(std::int64_t utcMicroseconds) {
    if (const std::optional<int> remembered = RememberedOffset(utcMicroseconds)) return *remembered;

    OffsetMemory& memory = offsetMemory;
    const std::int64_t second = FloorDiv(utcMicroseconds, kMicrosPerSecond);
    const auto seconds = static_cast<std::time_t>(second);
    std::tm fields{};
    if (!localtime_r(&seconds, &fields)) {
        throw std::invalid_argument(
            fmt::format("instant out of range: {} microseconds since 1970", utcMicroseconds));
    }
    const int offset = static_cast<int>(fields.tm_gmtoff / 60);
    memory.starts[memory.next] = second * kMicrosPerSecond;
    memory.offsets[memory.next] = offset;
    memory.next = (memory.next + 1) % OffsetMemory::kSlots;
    memory.filled = std::min(memory.filled + 1, OffsetMemory::kSlots);
    return offset;
}

void Clock::ReloadZone() {
    ::tzset();
    zoneGeneration.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace platform
