// The program's start-up and shutdown as processes: a probe build of the entry
// routine copied into fresh folders, with a private runtime and state folder.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "FileContents.h"
#include "TempDir.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"

using test_support::ReadFile;
using test_support::TempDir;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class StartupIntegrationTest : public testing::Test {
protected:
    void SetUp() override {
        mkdir((m_root / "run").c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_root / "state").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QUILLON_PROBE_QUIT_AT_ONCE");
        unsetenv("QUILLON_PROBE_MINIMIZED");
    }

    // The probe installed as <root>/<folder>/quillon; returns the folder with "/".
    std::string Install(const std::string& folder, const char* probe = PROBE) {
        const std::string dir = m_root / folder;
        fs::create_directories(dir);
        fs::copy_file(probe, dir + "/quillon");
        return dir + "/";
    }

    std::unique_ptr<platform::Process> Start(const std::string& dir) {
        platform::ProcessSpec spec;
        spec.argv = {dir + "quillon"};
        return platform::Process::Start(spec);
    }

    static bool WaitForEvent(const std::string& dir, const std::string& event) {
        for (int i = 0; i < 1000; ++i) {
            if (ReadFile(dir + "events.txt").find(event + "\n") != std::string::npos) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    TempDir m_root;
};

}  // namespace

TEST_F(StartupIntegrationTest, NormalQuitLeavesTheLogAndRemovesTheProperties) {
    const std::string dir = Install("app");
    setenv("QUILLON_PROBE_QUIT_AT_ONCE", "1", 1);
    auto p = Start(dir);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Wait(), 0);

    EXPECT_EQ(ReadFile(dir + "events.txt"), "skin " + std::to_string(fs::file_size(SKIN_FILE)) +
                                               "\nicon 0\nwindow\n");
    EXPECT_FALSE(fs::exists(dir + "quillon.properties"));
    const std::string log = ReadFile(dir + "quillon.log");
    EXPECT_NE(log.find("INFO  root   - probe window running {StartupProbe:"), std::string::npos) << log;
}

TEST_F(StartupIntegrationTest, SecondStartRestoresOrShowsTheFirstAndLeaves) {
    for (const bool minimized : {true, false}) {
        const std::string tag = minimized ? "min" : "vis";
        const std::string first = Install("first-" + tag), second = Install("second-" + tag);
        if (minimized) setenv("QUILLON_PROBE_MINIMIZED", "1", 1);
        auto running = Start(first);
        ASSERT_NE(running, nullptr);
        ASSERT_TRUE(WaitForEvent(first, "window"));
        EXPECT_TRUE(fs::exists(first + "quillon.properties")) << "written at start";

        unsetenv("QUILLON_PROBE_MINIMIZED");
        auto later = Start(second);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(later->Wait(), 0);
        EXPECT_FALSE(fs::exists(second + "events.txt")) << "no window of its own";
        EXPECT_FALSE(fs::exists(second + "quillon.properties"));

        EXPECT_EQ(running->Wait(), 0);
        EXPECT_TRUE(WaitForEvent(first, minimized ? "restore" : "show normal"));
        EXPECT_EQ(ReadFile(first + "events.txt").find(minimized ? "show normal" : "restore"),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(first + "quillon.properties"));
    }
}

TEST_F(StartupIntegrationTest, WithoutTheSkinResourceTheProgramEndsAtOnce) {
    const std::string dir = Install("noskin", PROBE_NO_SKIN);
    auto p = Start(dir);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Wait(), 0);
    EXPECT_FALSE(fs::exists(dir + "events.txt")) << "no window";
    EXPECT_FALSE(fs::exists(dir + "quillon.properties"));
}

TEST_F(StartupIntegrationTest, StaleSocketOfACrashedRunDoesNotBlockTheStart) {
    const std::string endpoint =
        platform::InstanceEndpointPath({"QuillonWnd", "Quillon", m_root / "run"});
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, endpoint.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);

    const std::string dir = Install("app");
    setenv("QUILLON_PROBE_QUIT_AT_ONCE", "1", 1);
    auto p = Start(dir);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Wait(), 0);
    EXPECT_TRUE(WaitForEvent(dir, "window"));
}
