// Finding another process's window by its pid and taking it into one of ours,
// on a real (virtual) X server.
#include <gtest/gtest.h>

#include "X11Geometry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QtTestSupport.h"
#include "ui/qt/X11Windows.h"

extern char** environ;

namespace uiqt_test {
namespace {

constexpr ui::Color kWhite = 0xFFFFFFFF;

// The stand-in viewer process; reaped (and, if it hangs, ended) by the test.
class ChildWindowProcess {
  public:
    ChildWindowProcess(int delayMs, int mappedWindows, bool framed = false) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::vector<std::string> args = {UIQT_X11_CHILD, std::to_string(delayMs),
                                         std::to_string(mappedWindows)};
        if (framed)
            args.push_back("framed");
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&m_pid, UIQT_X11_CHILD, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
    }
    ~ChildWindowProcess() {
        if (m_pid > 0 && !Exited(0)) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }
    pid_t Pid() const { return m_pid; }
    // The window ids the child printed, once it has shown its windows.
    std::vector<std::pair<std::string, std::uintptr_t>> Windows(size_t count) {
        std::vector<std::pair<std::string, std::uintptr_t>> out;
        std::string text;
        char c;
        while (std::count(text.begin(), text.end(), '\n') < static_cast<long>(count) &&
               read(m_out, &c, 1) == 1)
            text += c;
        std::istringstream lines(text);
        std::string kind;
        std::uintptr_t id;
        while (lines >> kind >> id)
            out.emplace_back(kind, id);
        return out;
    }
    // True when the child has ended within `timeoutMs`; `exitCode` receives its status.
    bool Exited(int timeoutMs, int* exitCode = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                if (exitCode)
                    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                m_pid = -1;
                return true;
            }
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

  private:
    pid_t m_pid = -1;
    int m_out = -1;
};

class QtHostX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveHost())
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        ASSERT_EQ(TestHost().PlatformName(), "xcb");
    }
    std::unique_ptr<ui::NativeWindow> OpenPreviewSizedWindow() {
        sink.paint = [](ui::Renderer& r) {
            r.FillRect({0, 0, 720, 530}, kWhite);
            r.DrawRect({0, 0, 720, 530}, 1, 0xFFDCDCDC);
            r.FillRect({1, 29, 719, 30}, 0xFFDCDCDC);
        };
        ui::NativeWindowParams params;
        params.title = "预览对话框";
        params.rect = {100, 100, 820, 630};
        auto window = TestHost().CreateNativeWindow(&sink, params);
        window->Show(ui::ShowCommand::Show);
        const std::uintptr_t id = window->NativeId();
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(
            RunFor([&] { return TestHost().FindTopLevelWindowOfProcess(getpid()) == id; }, 5000));
        return window;
    }
    RecordingSink sink;
};

TEST_F(QtHostX11, FindsAShownWindowOfAProcessAndNothingOnceItIsHidden) {
    auto window = OpenPreviewSizedWindow();
    EXPECT_EQ(ui::qt::FindTopLevelWindowOfProcess(getpid()), window->NativeId());
    // With a display the host uses X11, and so do the programs it starts.
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
    window->Show(ui::ShowCommand::Hide);
    EXPECT_TRUE(RunFor([] { return TestHost().FindTopLevelWindowOfProcess(getpid()) == 0; }, 5000));
    EXPECT_EQ(TestHost().FindTopLevelWindowOfProcess(0), 0u);
    EXPECT_EQ(TestHost().FindTopLevelWindowOfProcess(999999), 0u);
}

TEST_F(QtHostX11, TheViewerWindowIsFoundOnceShownAndFillsTheAreaBelowTheCaption) {
    auto window = OpenPreviewSizedWindow();
    ChildWindowProcess viewer(300, 2);
    ASSERT_GT(viewer.Pid(), 0);
    std::uintptr_t found = 0;
    // Polling as the preview does; the never-shown window must not be taken.
    ASSERT_TRUE(
        RunFor([&] { return (found = TestHost().FindTopLevelWindowOfProcess(viewer.Pid())) != 0; },
               10000));
    const auto windows = viewer.Windows(3);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0].first, "unmapped");
    EXPECT_NE(found, windows[0].second);
    EXPECT_EQ(found, windows[2].second) << "the topmost of the shown windows comes first";

    ASSERT_TRUE(TestHost().EmbedForeignWindow(window.get(), found, {2, 31, 718, 528}));
    test_support::X11Geometry g;
    EXPECT_TRUE(RunFor(
        [&] {
            g = test_support::QueryX11Geometry(found, window->NativeId());
            return g.x == 2 && g.y == 31 && g.width == 716 && g.height == 497;
        },
        5000))
        << g.x << "," << g.y << " " << g.width << "x" << g.height;
    EXPECT_EQ(ui::qt::FindTopLevelWindowOfProcess(viewer.Pid()), windows[1].second)
        << "an embedded window is no top-level window any more";

    // What the screen shows: our caption strip above, the viewer's red below.
    RunFor([] { return false; }, 200);
    const std::string path = ScreenshotPath("uiqt_embed.png");
    ASSERT_TRUE(window->SaveScreenshot(path));
    const QImage shot = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(720, 530));
    EXPECT_EQ(shot.pixel(360, 280), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(2, 31), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(360, 15), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(360, 29), qRgb(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(shot.pixel(1, 100), qRgb(255, 255, 255));

    // Closing the preview takes the embedded window with it; the viewer sees
    // its window go and ends.
    window.reset();
    RunFor([] { return false; }, 50);
    int exitCode = -1;
    EXPECT_TRUE(viewer.Exited(5000, &exitCode));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(QtHostX11, AWindowInsideAWindowManagerFrameIsFound) {
    ChildWindowProcess viewer(0, 1, true);
    std::uintptr_t found = 0;
    ASSERT_TRUE(
        RunFor([&] { return (found = TestHost().FindTopLevelWindowOfProcess(viewer.Pid())) != 0; },
               10000));
    const auto windows = viewer.Windows(2);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(found, windows[1].second);
}

TEST_F(QtHostX11, AViewerThatEndsWhileEmbeddedLeavesAWorkingWindow) {
    auto window = OpenPreviewSizedWindow();
    ChildWindowProcess viewer(0, 1);
    std::uintptr_t found = 0;
    // The preview searches from a thread of its own.
    ASSERT_TRUE(RunFor(
        [&] {
            std::thread search(
                [&] { found = TestHost().FindTopLevelWindowOfProcess(viewer.Pid()); });
            search.join();
            return found != 0;
        },
        10000));
    ASSERT_TRUE(TestHost().EmbedForeignWindow(window.get(), found, {2, 31, 718, 528}));
    RunFor([] { return false; }, 100);
    kill(viewer.Pid(), SIGKILL); // its connection closes, the server destroys its window
    EXPECT_TRUE(viewer.Exited(5000));
    RunFor([] { return false; }, 100);
    window->SetGeometry({50, 50, 850, 650});
    window->Invalidate({0, 0, 800, 600});
    RunFor([] { return false; }, 100);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_FALSE(ui::qt::X11WindowExists(found));
    window.reset();
    RunFor([] { return false; }, 50);
}

// What the window manager reads to keep a modal window above its owner.
std::string Property(std::uintptr_t window, const char* name) {
    const std::string cmd = "xprop -id " + std::to_string(window) + " " + name + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

TEST_F(QtHostX11, AnOwnedWindowIsADialogTransientForItsOwner) {
    auto owner = OpenPreviewSizedWindow();
    ui::NativeWindowParams params;
    params.title = "关于我们";
    params.rect = {200, 200, 550, 520};
    params.parent = owner.get();
    RecordingSink dialogSink;
    auto dialog = TestHost().CreateNativeWindow(&dialogSink, params);
    dialog->Show(ui::ShowCommand::Show);
    std::string transient;
    RunFor(
        [&] {
            return (transient = Property(dialog->NativeId(), "WM_TRANSIENT_FOR"))
                       .find("window id") != std::string::npos;
        },
        5000);
    std::ostringstream ownerId;
    ownerId << "0x" << std::hex << owner->NativeId();
    EXPECT_NE(transient.find(ownerId.str()), std::string::npos) << transient;
    EXPECT_NE(
        Property(dialog->NativeId(), "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
        std::string::npos);
    // The main window itself belongs to nobody.
    EXPECT_EQ(Property(owner->NativeId(), "WM_TRANSIENT_FOR").find("window id"), std::string::npos);
}

TEST_F(QtHostX11, NoSuchWindowIsNotEmbedded) {
    auto window = OpenPreviewSizedWindow();
    EXPECT_FALSE(TestHost().EmbedForeignWindow(window.get(), 0, {2, 31, 718, 528}));
    EXPECT_FALSE(TestHost().EmbedForeignWindow(window.get(), 0x7FFFFF, {2, 31, 718, 528}));
    EXPECT_FALSE(TestHost().EmbedForeignWindow(nullptr, window->NativeId(), {2, 31, 718, 528}));
}

} // namespace
} // namespace uiqt_test
