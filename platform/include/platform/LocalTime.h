#pragma once
// Wall-clock reading with millisecond precision, and the clock that gives it.
// Naming code takes a Clock so that tests can fix the time.

namespace platform {

struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
};

// The machine's local time zone.
const Clock& SystemClock();

}  // namespace platform
