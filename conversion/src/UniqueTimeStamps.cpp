#include "conversion/UniqueTimeStamps.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <tuple>

namespace conversion {

namespace {

auto Key(const platform::LocalTime& t) {
    return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return (month >= 1 && month <= 12) ? kDays[month - 1] : 31;
}

// A name still taken after this many milliseconds is used anyway rather than loop on
// a file system that reports everything as existing.
constexpr int kMaxAdvances = 100000;

}  // namespace

platform::LocalTime NextMillisecond(const platform::LocalTime& t) {
    platform::LocalTime n = t;
    if (++n.millisecond < 1000) return n;
    n.millisecond = 0;
    if (++n.second < 60) return n;
    n.second = 0;
    if (++n.minute < 60) return n;
    n.minute = 0;
    if (++n.hour < 24) return n;
    n.hour = 0;
    if (++n.day <= DaysInMonth(n.year, n.month)) return n;
    n.day = 1;
    if (++n.month <= 12) return n;
    n.month = 1;
    ++n.year;
    return n;
}

UniqueTimeStamps::UniqueTimeStamps(const platform::Clock& clock, const platform::FileSystem& fs)
    : m_clock(clock), m_fs(fs) {}

std::string UniqueTimeStamps::Take(
    const std::function<std::string(const std::string& stamp)>& nameFor) {
    platform::LocalTime t = m_clock.Now();
    const std::string pattern = nameFor("");
    if (const auto last = m_lastTaken.find(pattern);
        last != m_lastTaken.end() && Key(t) <= Key(last->second)) {
        t = NextMillisecond(last->second);
    }
    std::string stamp = platform::FormatTimeStamp(t);
    std::string name = nameFor(stamp);
    for (int i = 0; i < kMaxAdvances && (m_planned.count(name) != 0 || m_fs.Exists(name)); ++i) {
        t = NextMillisecond(t);
        stamp = platform::FormatTimeStamp(t);
        name = nameFor(stamp);
    }
    m_planned.insert(std::move(name));
    m_lastTaken[pattern] = t;
    return stamp;
}

}  // namespace conversion
