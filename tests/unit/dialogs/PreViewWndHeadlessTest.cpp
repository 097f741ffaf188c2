// The preview on a host without windows of other processes: the viewer starts and
// gets its file, the search finds nothing, and the waiting animation stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "DialogsFixture.h"
#include "dialogs/PreViewWnd.h"
#include "ui/GifAnim.h"

namespace dialogs_test {
namespace {

namespace fs = std::filesystem;

int g_alive = 0;

class CountingPreview : public CPreViewWnd {
public:
    CountingPreview(std::string file, std::string viewer) : CPreViewWnd(std::move(file), std::move(viewer)) { ++g_alive; }
    ~CountingPreview() override { --g_alive; }
};

class PreViewWndHeadlessTest : public DialogsFixture {
protected:
    PreViewWndHeadlessTest() : DialogsFixture(ui::HeadlessHost::Clock::Real) {}
    void SetUp() override {
        DialogsFixture::SetUp();
        g_alive = 0;
        m_dir = fs::temp_directory_path() / ("quillon_preview_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_argsFile = (m_dir / "args.txt").string();
    }
    void TearDown() override {
        DialogsFixture::TearDown();
        fs::remove_all(m_dir);
    }
    // A viewer script: writes its arguments one per line, then runs `tail`.
    std::string Viewer(const std::string& tail) {
        const std::string path = (m_dir / "viewer.sh").string();
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << m_argsFile
                            << ".tmp'\nmv '" << m_argsFile << ".tmp' '" << m_argsFile << "'\n" << tail << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }
    // Opens a preview without its modal loop, so that the test pumps.
    CPreViewWnd* Open(const std::string& file, const std::string& viewer) {
        auto* wnd = new CountingPreview(file, viewer);
        EXPECT_TRUE(wnd->Create(m_owner, "预览对话框", ui::kStyleVisible, 0, 0, 0, 720, 530));
        return wnd;
    }
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (done()) return true;
            m_host->AdvanceTime(20);
        }
        return done();
    }
    void CloseAndWait(CPreViewWnd* wnd) {
        ClickControl(wnd, "closebtn");
        EXPECT_TRUE(PumpUntil([] { return g_alive == 0; }));
    }
    std::vector<std::string> ViewerArgs() const {
        std::vector<std::string> lines;
        std::ifstream in(m_argsFile);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    static bool ProcessGone(int pid) { return pid > 0 && kill(pid, 0) != 0; }

    fs::path m_dir;
    std::string m_argsFile;
};

TEST_F(PreViewWndHeadlessTest, ViewerGetsThePathAsOneArgumentWhileThePreviewWaits) {
    const std::string file = (m_dir / "a drawing with blanks.dwg").string();
    CPreViewWnd* wnd = Open(file, Viewer("exec sleep 30"));
    // The viewer may write its arguments before its starter has noted its pid.
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(m_argsFile) && wnd->GetViewerHost()->ViewerPid() > 0; }));
    EXPECT_EQ(ViewerArgs(), std::vector<std::string>{file});

    // Past the head start and a few polls: nothing found, still searching, waiting.
    m_host->AdvanceTime(1700);
    EXPECT_TRUE(wnd->GetViewerHost()->IsSearching());
    EXPECT_EQ(wnd->GetEmbeddedViewer(), 0u);
    auto* gif = dynamic_cast<ui::GifAnim*>(wnd->GetPaintManager().FindSubControlByClass(nullptr, "GifAnimUI"));
    ASSERT_NE(gif, nullptr);
    EXPECT_TRUE(gif->IsVisible());

    // Closed while the search still polls: the viewer ends with the preview.
    const int pid = wnd->GetViewerHost()->ViewerPid();
    ASSERT_GT(pid, 0);
    CloseAndWait(wnd);
    EXPECT_TRUE(ProcessGone(pid));
}

TEST_F(PreViewWndHeadlessTest, ViewerEndingWithoutAWindowEndsTheSearch) {
    CPreViewWnd* wnd = Open((m_dir / "a.dwg").string(), Viewer("exit 0"));
    EXPECT_TRUE(PumpUntil([&] { return !wnd->GetViewerHost()->IsSearching(); }));
    EXPECT_EQ(wnd->GetEmbeddedViewer(), 0u);
    EXPECT_EQ(g_alive, 1);  // the preview stays until the user closes it
    CloseAndWait(wnd);
}

TEST_F(PreViewWndHeadlessTest, ViewerThatCannotStartLeavesTheWaitingAnimation) {
    CPreViewWnd* wnd = Open((m_dir / "a.dwg").string(), (m_dir / "no-such-viewer").string());
    EXPECT_TRUE(PumpUntil([&] { return !wnd->GetViewerHost()->IsSearching(); }));
    EXPECT_EQ(wnd->GetViewerHost()->ViewerPid(), 0);
    EXPECT_EQ(g_alive, 1);
    CloseAndWait(wnd);
}

TEST_F(PreViewWndHeadlessTest, EmptyPathStartsNoViewer) {
    CPreViewWnd* wnd = Open("", Viewer("exec sleep 30"));
    EXPECT_EQ(wnd->GetViewerHost(), nullptr);
    m_host->AdvanceTime(100);
    EXPECT_FALSE(fs::exists(m_argsFile));
    CloseAndWait(wnd);
}

TEST_F(PreViewWndHeadlessTest, StopAllPreviewsEndsSearchesAndViewers) {
    CPreViewWnd* wnd = Open((m_dir / "a.dwg").string(), Viewer("exec sleep 30"));
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(m_argsFile) && wnd->GetViewerHost()->ViewerPid() > 0; }));
    const int pid = wnd->GetViewerHost()->ViewerPid();
    StopAllPreviews();
    EXPECT_FALSE(wnd->GetViewerHost()->IsSearching());
    EXPECT_TRUE(ProcessGone(pid));
    CloseAndWait(wnd);
}

TEST_F(PreViewWndHeadlessTest, ModalOverTheMainWindowClosedWithResultTwo) {
    const std::string viewer = Viewer("exec sleep 30");
    Later([&] {
        ui::Window* w = TopDialog();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetWindowClassName(), "CADPreViewWnd");
        EXPECT_EQ(w->GetTitle(), "预览对话框");
        EXPECT_EQ(w->GetWindowRect().Width(), 720);
        EXPECT_EQ(w->GetWindowRect().Height(), 530);
        EXPECT_FALSE(m_owner->IsWindowEnabled());
        ClickControl(w, "closebtn");
    });
    EXPECT_EQ(RunPreview(new CountingPreview((m_dir / "a.dwg").string(), viewer), m_owner), 2);
    EXPECT_EQ(g_alive, 0);
    EXPECT_TRUE(m_owner->IsWindowEnabled());
}

TEST_F(PreViewWndHeadlessTest, EscapeClosesItAsTheCloseButtonDoes) {
    const std::string viewer = Viewer("exec sleep 30");
    Later([&] {
        ui::Window* w = TopDialog();
        ASSERT_NE(w, nullptr);
        w->OnNativeKey(ui::Key::Escape, true, 0);
    });
    EXPECT_EQ(RunPreview(new CountingPreview((m_dir / "a.dwg").string(), viewer), m_owner), 2);
    EXPECT_EQ(g_alive, 0);
    EXPECT_TRUE(m_owner->IsWindowEnabled());
}

TEST(PreViewWndArea, BelowTheCaptionStripInsideTheBorder) {
    EXPECT_EQ(CPreViewWnd::ViewerArea({720, 530}), (ui::Rect{2, 31, 718, 528}));
}

TEST(PreViewWndViewer, DefaultViewerBesideTheExecutable) {
    CPreViewWnd wnd("/data/x y.dwg");
    const auto argv = wnd.ViewerArgv();
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_TRUE(argv[0].ends_with("/Tools/PreViewer.exe"));
    EXPECT_EQ(argv[1], "/data/x y.dwg");
}

}  // namespace
}  // namespace dialogs_test
