#pragma once
// Millisecond timestamps for output and intermediate names. A stamp whose name is
// already planned in this run, or already on disk, is moved on by one millisecond
// until the name is free, so two files named in the same millisecond never share an
// output and the name keeps its format.
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/LocalTime.h"

namespace platform {
class FileSystem;
}

namespace conversion {

// Bytes of a stamp such as "2024-03-07_09_05_41_007" (years 1000 to 9999).
inline constexpr std::size_t kStampBytes = 23;

// t moved on by one millisecond, carrying into seconds ... years (Gregorian).
platform::LocalTime NextMillisecond(const platform::LocalTime& t);

class UniqueTimeStamps {
public:
    UniqueTimeStamps(const platform::Clock& clock, const platform::FileSystem& fs);

    // A stamp T, read from the clock, for which nameFor(T) is neither planned nor
    // existing; nameFor(T) is planned from then on.
    std::string Take(const std::function<std::string(const std::string& stamp)>& nameFor);

private:
    const platform::Clock& m_clock;
    const platform::FileSystem& m_fs;
    std::set<std::string> m_planned;
    // Last stamp taken per name pattern (the name with an empty stamp): a search for
    // that pattern starts after it instead of walking the taken stamps again.
    std::map<std::string, platform::LocalTime> m_lastTaken;
};

}  // namespace conversion
