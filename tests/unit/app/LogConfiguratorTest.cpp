#include "app/LogConfigurator.h"

#include <gtest/gtest.h>
#include <log4cplus/logger.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "FileContents.h"
#include "TempDir.h"
#include "platform/Log.h"

using test_support::ReadFile;
using test_support::TempDir;

using app::LogConfigurator;
using app::LogPlacement;

namespace {

std::optional<std::string> Utf8(const std::string& s) { return s; }

// Stands for a double-byte code page: every non-ASCII character becomes two high bytes.
std::optional<std::string> DoubleByte(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        out += "\xD6\xD0";
        while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

// A single-byte code page: a non-ASCII character becomes one high byte.
std::optional<std::string> SingleByte(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        out += '\xE9';
        while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

std::optional<std::string> Unconvertible(const std::string&) { return std::nullopt; }

const char kExpectedProperties[] =
    "log4cplus.rootLogger=DEBUG,ALL_MSGS\n"
    "\n"
    "log4cplus.appender.ALL_MSGS=log4cplus::RollingFileAppender\n"
    "log4cplus.appender.ALL_MSGS.Schedule=DAILY\n"
    "log4cplus.appender.ALL_MSGS.MaxFileSize=1MB\n"
    "log4cplus.appender.ALL_MSGS.MaxBackupIndex=10\n"
    "log4cplus.appender.ALL_MSGS.CreateDirs=true\n"
    "log4cplus.appender.ALL_MSGS.Locale=chs\n"
    "log4cplus.appender.ALL_MSGS.File=/opt/q/quillon.log\n"
    "log4cplus.appender.ALL_MSGS.layout=log4cplus::PatternLayout\n"
    "log4cplus.appender.ALL_MSGS.layout.ConversionPattern=%D:%d{%Y-%m-%d %H:%M:%S,%q} [%-4t] "
    "%-5p %-6c{2} - %m {%-4l}%n\n";

}  // namespace

TEST(LogConfiguratorTest, PropertiesTextIsTheElevenLines) {
    EXPECT_EQ(LogConfigurator::PropertiesText("/opt/q/quillon.log"), kExpectedProperties);
}

TEST(LogConfiguratorTest, DoubleByteMeansTwoHighBytesInARow) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"/plain/ascii.log", false},
        {"/caf\xE9/x.log", false},
        {"/\xE9/\xE9.log", false},
        {"/\xD6\xD0/x.log", true},
        {"\x80\x80", true},
        {"\x80", false},
        {std::nullopt, false},
    };
    for (const auto& [narrow, expected] : cases)
        EXPECT_EQ(LogConfigurator::HasDoubleByteCharacter(narrow), expected) << narrow.value_or("(failed)");
}

TEST(LogConfiguratorTest, PathsFollowTheExecutableName) {
    TempDir dir;
    struct Case {
        std::string exe, properties, log;
    };
    const std::string d = dir.Path();
    std::filesystem::create_directories(d + "/with.dot");
    const Case cases[] = {
        {d + "/quillon", d + "/quillon.properties", d + "/quillon.log"},
        {d + "/app.exe", d + "/app.properties", d + "/app.log"},
        {d + "/my.app.bin", d + "/my.app.properties", d + "/my.app.log"},
        {d + "/with.dot/quillon", d + "/with.dot/quillon.properties", d + "/with.dot/quillon.log"},
    };
    for (const Case& c : cases) {
        LogConfigurator log;
        log.Configure(LogPlacement{c.exe, Utf8, d + "/fallback/"});
        EXPECT_EQ(log.PropertiesPath(), c.properties) << c.exe;
        EXPECT_EQ(log.LogPath(), c.log) << c.exe;
        EXPECT_EQ(ReadFile(c.properties), LogConfigurator::PropertiesText(c.log)) << c.exe;
    }
    EXPECT_FALSE(std::filesystem::exists(d + "/fallback"));
}

TEST(LogConfiguratorTest, DoubleBytePathMovesBothFilesToTheFallbackFolder) {
    TempDir dir;
    const std::string exeDir = dir.Path() + "/图纸 工具";
    std::filesystem::create_directories(exeDir);
    const std::string fallback = dir.Path() + "/state/quillon/log/";

    LogConfigurator log;
    log.Configure(LogPlacement{exeDir + "/app.exe", DoubleByte, fallback});
    EXPECT_EQ(log.PropertiesPath(), fallback + "app.properties");
    EXPECT_EQ(log.LogPath(), fallback + "app.log");
    EXPECT_EQ(ReadFile(fallback + "app.properties"), LogConfigurator::PropertiesText(fallback + "app.log"));
    EXPECT_FALSE(std::filesystem::exists(exeDir + "/app.properties"));
}

TEST(LogConfiguratorTest, PathsWithoutDoubleBytesStayBesideTheExecutable) {
    TempDir dir;
    const std::string exeDir = dir.Path() + "/café";
    std::filesystem::create_directories(exeDir);
    for (auto encoder : {SingleByte, Unconvertible}) {
        LogConfigurator log;
        log.Configure(LogPlacement{exeDir + "/app", encoder, dir.Path() + "/fallback/"});
        EXPECT_EQ(log.PropertiesPath(), exeDir + "/app.properties");
        EXPECT_EQ(log.LogPath(), exeDir + "/app.log");
    }
}

TEST(LogConfiguratorTest, FileLineCarriesTheEncodedLogPath) {
    TempDir dir;
    const std::string exeDir = dir.Path() + "/café";
    std::filesystem::create_directories(exeDir);
    // The file is opened under its encoded name, in the folder of that name.
    const std::string encodedDir = dir.Path() + "/caf\xE9";
    std::filesystem::create_directories(encodedDir);
    LogConfigurator log;
    log.Configure(LogPlacement{exeDir + "/app", SingleByte, dir.Path() + "/fallback/"});

    EXPECT_EQ(ReadFile(encodedDir + "/app.properties"),
              LogConfigurator::PropertiesText(encodedDir + "/app.log"));
}

TEST(LogConfiguratorTest, SystemPlacementUsesThisExecutableAndTheStateFolder) {
    setenv("XDG_STATE_HOME", "/somewhere/state", 1);
    const LogPlacement p = LogConfigurator::SystemPlacement();
    EXPECT_EQ(p.executablePath.substr(p.executablePath.rfind('/') + 1), "app_log_configurator_test");
    EXPECT_EQ(p.fallbackDir, "/somewhere/state/quillon/log/");
    EXPECT_EQ(p.encode("中文"), std::optional<std::string>("中文"));
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(LogConfigurator::SystemPlacement().fallbackDir, "/home/someone/.local/state/quillon/log/");
}

TEST(LogConfiguratorTest, UnwritablePropertiesLeaveTheProgramRunning) {
    LogConfigurator log;
    log.Configure(LogPlacement{"/nonexistent/quillon-dir/app", Utf8, "/nonexistent/fallback/"});
    EXPECT_EQ(log.PropertiesPath(), "/nonexistent/quillon-dir/app.properties");
    QLOG_INFO("goes nowhere");
}

TEST(LogConfiguratorTest, RecordsFromManyThreadsArriveWholeInTheLogFile) {
    TempDir dir;
    LogConfigurator log;
    log.Configure(LogPlacement{dir.Path() + "/quillon", Utf8, dir.Path() + "/fallback/"});

    constexpr int kThreads = 8, kRecords = 250;
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kRecords; ++i)
                    QLOG_INFO("转换 t" + std::to_string(t) + " r" + std::to_string(i) + " " +
                              std::string(40, 'a' + t));
            });
    }
    log4cplus::Logger::shutdown();

    // "<date> <time>:<date> <time>,<ms> [<thread>] INFO  <logger> - <text> {<file>:<line>}"
    const std::regex line(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} \[.+\] INFO  \S+\s* - 转换 t(\d) r(\d+) ([a-h])+ \{LogConfiguratorTest:\d+\}$)");
    std::istringstream in(ReadFile(log.LogPath()));
    std::set<std::pair<int, int>> seen;
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        EXPECT_EQ(m[3].str()[0], 'a' + std::stoi(m[1].str())) << text;
        EXPECT_TRUE(seen.emplace(std::stoi(m[1].str()), std::stoi(m[2].str())).second) << text;
    }
    EXPECT_EQ(seen.size(), size_t(kThreads * kRecords));
}
