#include "platform/Paths.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/FileSystem.h"

using test_support::TempDir;

namespace {

class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(platform::LocalTime t) : m_time(t) {}
    platform::LocalTime Now() const override { return m_time; }

private:
    platform::LocalTime m_time;
};

}  // namespace

TEST(PathsTest, ExecutablePathIsThisTestProgram) {
    const std::string exe = platform::ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "platform_paths_test");
    EXPECT_EQ(platform::GetModuleDir(), exe.substr(0, exe.rfind('/') + 1));
}

TEST(PathsTest, ModuleDirKeepsTheTrailingSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/quillon/quillon", "/opt/quillon/"},
        {"/quillon", "/"},
        {"/a b/中文/q.exe", "/a b/中文/"},
        {"quillon", "quillon"},
    };
    for (auto [exe, dir] : cases) EXPECT_EQ(platform::ModuleDirOf(exe), dir) << exe;
}

TEST(PathsTest, OutputFolderIsCreatedOnEveryCall) {
    TempDir dir;
    const std::string moduleDir = dir.Path() + "/";
    const std::string expected = moduleDir + "output/";
    EXPECT_EQ(platform::OutputFolderOf(moduleDir, platform::RealFileSystem()), expected);
    EXPECT_TRUE(platform::RealFileSystem().IsDirectory(expected));
    platform::RealFileSystem().RemoveDirectory(expected);
    EXPECT_EQ(platform::OutputFolderOf(moduleDir, platform::RealFileSystem()), expected);
    EXPECT_TRUE(platform::RealFileSystem().IsDirectory(expected)) << "made again";
    EXPECT_EQ(platform::OutputFolderOf("noslash", platform::RealFileSystem()), "noslash");
}

TEST(PathsTest, TimeStampHasFixedWidthFieldsExceptTheYear) {
    const std::pair<platform::LocalTime, const char*> cases[] = {
        {{2024, 3, 7, 9, 5, 2, 45}, "2024-03-07_09_05_02_045"},
        {{2026, 12, 31, 23, 59, 59, 999}, "2026-12-31_23_59_59_999"},
        {{999, 1, 1, 0, 0, 0, 0}, "999-01-01_00_00_00_000"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(platform::FormatTimeStamp(time), text);
        EXPECT_EQ(platform::GetTimeStamp(FixedClock(time)), text);
    }
}

TEST(PathsTest, SystemClockGivesAPlausibleLocalTime) {
    const platform::LocalTime t = platform::SystemClock().Now();
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12);
    EXPECT_TRUE(t.day >= 1 && t.day <= 31);
    EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999);
}

TEST(PathsTest, ParentDirDropsTheLastComponentAndItsSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/drawings/a.dwg", "/home/u/drawings"},
        {"/home/u/drawings/", "/home/u/drawings"},
        {"/a.dwg", ""},
        {"a.dwg", "a.dwg"},
    };
    for (auto [path, parent] : cases) EXPECT_EQ(platform::GetParentDir(path), parent) << path;
}
