// The preview end to end on a private X server: the viewer started from the
// window, its window found by its process id and taken in below the caption strip.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DialogLayouts.h"
#include "PrivateXServer.h"
#include "X11Geometry.h"
#include "dialogs/PreViewWnd.h"
#include "ui/qt/QtHost.h"

namespace dialogs_test {
namespace {

namespace fs = std::filesystem;

ui::qt::QtHost* g_host = nullptr;
std::unique_ptr<test_support::PrivateXServer> g_xserver;

class XServerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        g_xserver = std::make_unique<test_support::PrivateXServer>();
        if (!g_xserver->Export()) return;  // the tests skip
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        g_host = &ui::qt::QtHost::Install();
    }
    void TearDown() override {
        if (g_host) ui::Host::Install(nullptr);
        g_host = nullptr;
        g_xserver.reset();
    }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

// Pumps the UI thread until `done` or the timeout; returns `done()`.
bool RunFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    const int tick = g_host->StartTimer(20, [&] { timedOut = std::chrono::steady_clock::now() >= end; });
    g_host->RunUntil([&] { return timedOut || done(); });
    g_host->StopTimer(tick);
    return done();
}


int g_alive = 0;

class CountingPreview : public CPreViewWnd {
public:
    CountingPreview(std::string file) : CPreViewWnd(std::move(file), FAKE_VIEWER) { ++g_alive; }
    ~CountingPreview() override { --g_alive; }
};

class Owner : public ui::Window {
public:
    std::string GetWindowClassName() const override { return "OwnerWnd"; }
    std::string GetSkinFile() override { return "owner.xml"; }
};

class PreViewWndX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g_host) GTEST_SKIP() << "no X server (Xvfb) could be started";
        ASSERT_EQ(g_host->PlatformName(), "xcb");
        ASSERT_TRUE(InstallDialogLayouts());
        g_alive = 0;
        m_dir = fs::temp_directory_path() / ("quillon_preview_x11_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_args = (m_dir / "args.txt").string();
        setenv("FAKE_VIEWER_ARGS", m_args.c_str(), 1);
        m_owner = std::make_unique<Owner>();
        ASSERT_TRUE(m_owner->Create(nullptr, "owner", ui::kStyleVisible, 0, 0, 0, 1000, 700));
    }
    void TearDown() override {
        if (!g_host) return;
        m_owner.reset();
        unsetenv("FAKE_VIEWER_DELAY_MS");
        unsetenv("FAKE_VIEWER_WINDOWS");
        fs::remove_all(m_dir);
    }
    // The viewer's behaviour, read by the fake viewer from its environment.
    static void ViewerOpensWindowAfter(int delayMs, int windows = 1) {
        setenv("FAKE_VIEWER_DELAY_MS", std::to_string(delayMs).c_str(), 1);
        setenv("FAKE_VIEWER_WINDOWS", std::to_string(windows).c_str(), 1);
    }
    CPreViewWnd* Open(const std::string& file) {
        auto* wnd = new CountingPreview(file);
        EXPECT_TRUE(wnd->Create(m_owner.get(), "预览对话框", ui::kStyleVisible, 0, 0, 0, 720, 530));
        return wnd;
    }
    void Close(CPreViewWnd* wnd) {
        wnd->Close(2);
        EXPECT_TRUE(RunFor([] { return g_alive == 0; }, 5000));
    }
    std::uintptr_t ViewerWindowId() const {
        std::ifstream in(m_args + ".window");
        unsigned long id = 0;
        in >> id;
        return id;
    }
    static bool ProcessGone(int pid) { return pid > 0 && kill(pid, 0) != 0; }

    fs::path m_dir;
    std::string m_args;
    std::unique_ptr<Owner> m_owner;
};

TEST_F(PreViewWndX11Test, ViewerWindowOpeningLateIsTakenInBelowTheCaptionStrip) {
    ViewerOpensWindowAfter(1800);
    const std::string file = (m_dir / "plan with blanks.dwg").string();
    CPreViewWnd* wnd = Open(file);
    ASSERT_TRUE(RunFor([&] { return wnd->GetEmbeddedViewer() != 0; }, 10000));
    EXPECT_EQ(wnd->GetEmbeddedViewer(), ViewerWindowId());
    EXPECT_EQ(wnd->GetViewerRect(), (ui::Rect{2, 31, 718, 528}));
    EXPECT_FALSE(wnd->GetViewerHost()->IsSearching());
    test_support::X11Geometry p;
    EXPECT_TRUE(RunFor(
        [&] {
            p = test_support::QueryX11Geometry(wnd->GetEmbeddedViewer(), wnd->GetNative()->NativeId());
            return p.x == 2 && p.y == 31 && p.width == 716 && p.height == 497;
        },
        5000))
        << p.x << "," << p.y << " " << p.width << "x" << p.height;
    std::ifstream args(m_args);
    std::string line;
    ASSERT_TRUE(std::getline(args, line));
    EXPECT_EQ(line, file) << "the path reaches the viewer as one argument";

    const int pid = wnd->GetViewerHost()->ViewerPid();
    Close(wnd);
    EXPECT_TRUE(ProcessGone(pid)) << "the viewer ends with its preview";
}

TEST_F(PreViewWndX11Test, OfSeveralViewerWindowsOneIsTakenIn) {
    ViewerOpensWindowAfter(0, 2);
    CPreViewWnd* wnd = Open((m_dir / "a.dwg").string());
    ASSERT_TRUE(RunFor([&] { return wnd->GetEmbeddedViewer() != 0; }, 10000));
    Close(wnd);
}

TEST_F(PreViewWndX11Test, ViewerWithoutAWindowKeepsTheSearchGoingUntilThePreviewCloses) {
    ViewerOpensWindowAfter(0, 0);
    CPreViewWnd* wnd = Open((m_dir / "a.dwg").string());
    RunFor([] { return false; }, 2200);  // the head start and a few polls
    EXPECT_EQ(wnd->GetEmbeddedViewer(), 0u);
    EXPECT_TRUE(wnd->GetViewerHost()->IsSearching());
    const int pid = wnd->GetViewerHost()->ViewerPid();
    Close(wnd);
    EXPECT_TRUE(ProcessGone(pid));
}

TEST_F(PreViewWndX11Test, ClosedBeforeTheViewerWindowShowsNothingIsTouchedAfterwards) {
    ViewerOpensWindowAfter(1500);
    CPreViewWnd* wnd = Open((m_dir / "a.dwg").string());
    RunFor([] { return false; }, 1200);  // polling, nothing shown yet
    const int pid = wnd->GetViewerHost()->ViewerPid();
    Close(wnd);
    EXPECT_TRUE(ProcessGone(pid));
    // The time the window would have appeared passes without anything arriving.
    RunFor([] { return false; }, 800);
    EXPECT_EQ(ui::PendingPostedMessages(), 0);
}

}  // namespace
}  // namespace dialogs_test
