#include "platform/Shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "FileContents.h"
#include "TempDir.h"
#include "platform/Processors.h"

using test_support::ReadFile;
using test_support::TempDir;

using namespace std::chrono_literals;

namespace {

// A stand-in desktop: an "xdg-open" first in PATH that writes down its arguments.
class FakeDesktop : public testing::Test {
protected:
    void SetUp() override {
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        const std::string script = m_dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" > \"" << (m_dir / "args.tmp") << "\"\n"
                                 "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \""
                              << (m_dir / "args.tmp") << "\"; done\n"
                              << "mv \"" << (m_dir / "args.tmp") << "\" \"" << (m_dir / "args")
                              << "\"\n";
        chmod(script.c_str(), 0755);
        setenv("PATH", (m_dir.Path() + ":" + m_oldPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_oldPath.c_str(), 1); }

    // What the handler received, once it has run.
    std::string Received() {
        for (int i = 0; i < 500 && !std::ifstream(m_dir / "args"); ++i) std::this_thread::sleep_for(10ms);
        const std::string text = ReadFile(m_dir / "args");
        std::remove((m_dir / "args").c_str());
        return text;
    }

    TempDir m_dir;
    std::string m_oldPath;
};

}  // namespace

TEST_F(FakeDesktop, PathReachesTheHandlerAsOneArgument) {
    const std::string path = "/tmp/a b/it's \"quoted\"/图纸 $HOME;x.pdf";
    ASSERT_TRUE(platform::OpenWithDefaultHandler(path));
    EXPECT_EQ(Received(), "1\n[" + path + "]\n");
}

TEST_F(FakeDesktop, RelativePathIsMadeAbsoluteSoItIsNeverAnOption) {
    char* cwd = getcwd(nullptr, 0);
    const std::string expected = std::string(cwd) + "/--help";
    std::free(cwd);
    ASSERT_TRUE(platform::OpenWithDefaultHandler("--help"));
    EXPECT_EQ(Received(), "1\n[" + expected + "]\n");
}

TEST_F(FakeDesktop, FolderIsShownThroughTheDefaultHandler) {
    ASSERT_TRUE(platform::ShowFolderInFileManager("/tmp/my drawings"));
    EXPECT_EQ(Received(), "1\n[/tmp/my drawings]\n");
    // Several launches in a row: earlier children are reaped along the way.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(platform::OpenWithDefaultHandler("/tmp/f" + std::to_string(i)));
        EXPECT_EQ(Received(), "1\n[/tmp/f" + std::to_string(i) + "]\n");
    }
}

// Children of this process that have ended but were not reaped.
int Zombies() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        n += state == 'Z' && ppid == getpid();
    }
    return n;
}

TEST_F(FakeDesktop, AHandlerThatEndsIsReapedWithoutAnotherLaunch) {
    ASSERT_TRUE(platform::OpenWithDefaultHandler("/tmp/no-app-for-this.xyz"));
    Received();
    int zombies = 1;
    for (int i = 0; i < 300 && zombies; ++i) {
        std::this_thread::sleep_for(10ms);
        zombies = Zombies();
    }
    EXPECT_EQ(zombies, 0);
}

TEST(ShellTest, WithoutAHandlerNothingStarts) {
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    TempDir empty;
    setenv("PATH", empty.Path().c_str(), 1);
    EXPECT_FALSE(platform::OpenWithDefaultHandler("/tmp/x.pdf"));
    EXPECT_FALSE(platform::OpenWithDefaultHandler(""));
    setenv("PATH", oldPath.c_str(), 1);
}

TEST(ShellTest, ProcessorCountIsAtLeastOne) { EXPECT_GE(platform::ProcessorCount(), 1u); }
