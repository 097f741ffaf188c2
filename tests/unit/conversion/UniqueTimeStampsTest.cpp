#include "conversion/UniqueTimeStamps.h"

#include <gtest/gtest.h>

#include "Fakes.h"
#include "platform/Paths.h"

namespace conversion {
namespace {

using platform::LocalTime;

struct CarryCase {
    LocalTime from;
    std::string expected;
};

TEST(NextMillisecond, CarriesThroughTheCalendar) {
    const CarryCase cases[] = {
        {{2024, 3, 7, 9, 5, 41, 7}, "2024-03-07_09_05_41_008"},
        {{2024, 3, 7, 9, 5, 41, 999}, "2024-03-07_09_05_42_000"},
        {{2024, 3, 7, 9, 59, 59, 999}, "2024-03-07_10_00_00_000"},
        {{2024, 3, 7, 23, 59, 59, 999}, "2024-03-08_00_00_00_000"},
        {{2024, 2, 28, 23, 59, 59, 999}, "2024-02-29_00_00_00_000"},
        {{2023, 2, 28, 23, 59, 59, 999}, "2023-03-01_00_00_00_000"},
        {{1900, 2, 28, 23, 59, 59, 999}, "1900-03-01_00_00_00_000"},
        {{2000, 2, 28, 23, 59, 59, 999}, "2000-02-29_00_00_00_000"},
        {{2024, 4, 30, 23, 59, 59, 999}, "2024-05-01_00_00_00_000"},
        {{2024, 12, 31, 23, 59, 59, 999}, "2025-01-01_00_00_00_000"},
    };
    for (const CarryCase& c : cases) {
        EXPECT_EQ(platform::FormatTimeStamp(NextMillisecond(c.from)), c.expected) << c.expected;
    }
}

TEST(UniqueTimeStamps, SkipsNamesPlannedOrOnDisk) {
    test::FakeClock clock;
    test::FakeFileSystem fs;
    fs.existing.insert("/o/a2024-03-07_09_05_41_008.pdf");
    UniqueTimeStamps stamps(clock, fs);
    auto name = [](const std::string& t) { return "/o/a" + t + ".pdf"; };
    EXPECT_EQ(stamps.Take(name), "2024-03-07_09_05_41_007");
    EXPECT_EQ(stamps.Take(name), "2024-03-07_09_05_41_009");  // 007 planned, 008 on disk
    // Another name at the same time is free.
    EXPECT_EQ(stamps.Take([](const std::string& t) { return "/o/b" + t + ".pdf"; }),
              "2024-03-07_09_05_41_007");
    // The clock moving on to a planned stamp still gets a free one.
    clock.now.millisecond = 9;
    EXPECT_EQ(stamps.Take(name), "2024-03-07_09_05_41_010");
}

}  // namespace
}  // namespace conversion
