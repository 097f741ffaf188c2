// The "btnrelate" flows end to end: a desktop entry in a private data folder, a
// loopback HTTPS server with a certificate made for the run, a fake installer that
// registers a fake editor, and the window's progress row on the headless host.
#include <gtest/gtest.h>

#include "ui/Automation.h"
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "companion/CompanionInstaller.h"
#include "platform/Process.h"
#include "ui/HeadlessHost.h"
#include "ui/Progress.h"
#include "ui/SkinArchive.h"
#include "FileContents.h"

using test_support::ReadFile;

namespace {

namespace fs = std::filesystem;

void WriteExecutable(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    chmod(p.c_str(), 0755);
}

// The server, its certificate and the installer it serves, shared by all tests.
struct Server {
    fs::path dir;
    std::string cert;
    std::string installerSha256;
    int port = 0;
    std::unique_ptr<platform::Process> process;
    std::string skipReason;
};
Server g_server;

// Registers the editor "<test dir>/Pen Rill/penrill" for the user, and says it ran.
const char* const kInstaller = R"(#!/bin/sh
echo ran >> "$COMPANION_TEST_DIR/installer-ran"
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Penrill\nExec="%s" %%F\n' "$COMPANION_TEST_DIR/Pen Rill/penrill" > "$XDG_DATA_HOME/applications/penrill.desktop"
)";

class ServerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        Server& s = g_server;
        s.dir = fs::temp_directory_path() / ("quillon_companion_server_" + std::to_string(getpid()));
        fs::remove_all(s.dir);
        fs::create_directories(s.dir / "root");
        s.cert = (s.dir / "cert.pem").string();
        const std::string key = (s.dir / "key.pem").string();
        const std::string req = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                                "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                key + "' -out '" + s.cert + "' >/dev/null 2>&1";
        if (std::system(req.c_str()) != 0) {
            s.skipReason = "openssl could not make a certificate";
            return;
        }
        const fs::path installer = s.dir / "root" / CCompanionInstaller::kInstallerFileName;
        WriteExecutable(installer, kInstaller);
        // The checksum from an independent tool.
        if (FILE* p = popen(("sha256sum '" + installer.string() + "'").c_str(), "r")) {
            char buf[65] = {};
            if (std::fread(buf, 1, 64, p) == 64) s.installerSha256 = buf;
            pclose(p);
        }
        const fs::path portFile = s.dir / "port";
        s.process = platform::Process::Start({{"/usr/bin/python3", COMPANION_HTTPS_SERVER, s.cert, key,
                                               (s.dir / "root").string(), portFile.string(),
                                               (s.dir / "requests.log").string()}});
        for (int i = 0; i < 500 && s.process && !fs::exists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.port = std::atoi(ReadFile(portFile).c_str());
        if (s.port <= 0 || s.installerSha256.size() != 64) s.skipReason = "the loopback HTTPS server did not start";
    }
    void TearDown() override {
        g_server.process.reset();
        fs::remove_all(g_server.dir);
    }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="400,300"><VerticalLayout>
  <Button name="btnrelate" text="Penrill" width="96" height="20" padding="2,13,0,0"/>
  <HorizontalLayout name="horprogress" visible="false" height="20" padding="2,2,0,0">
    <Progress name="downprogress" width="54" height="6" min="0" max="60" value="0"/>
    <Label name="downProgressValue" text="0%" width="36" height="20"/>
  </HorizontalLayout>
</VerticalLayout></Window>)";

class MainWindow : public ui::Window {
public:
    std::string GetWindowClassName() const override { return "QuillonWnd"; }
    std::string GetSkinFile() override { return "companion.xml"; }
};

class CompanionFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g_server.skipReason.empty()) GTEST_SKIP() << g_server.skipReason;
        auto host = std::make_unique<ui::HeadlessHost>(ui::HeadlessHost::Clock::Real);
        m_host = host.get();
        ui::Host::Install(std::move(host));
        const std::string layout = kLayout;
        const auto zip = ui::SkinArchive::Pack({{"companion.xml", {layout.begin(), layout.end()}}});
        ASSERT_TRUE(ui::SkinArchive::SetResourceZip(zip.data(), zip.size()));
        m_wnd = std::make_unique<MainWindow>();
        ASSERT_TRUE(m_wnd->Create(nullptr, "Quillon", ui::kStyleVisible, 0, 0, 0, 400, 300));
        m_button = m_wnd->FindControl("btnrelate");
        m_row = m_wnd->FindControl("horprogress");
        m_bar = dynamic_cast<ui::Progress*>(m_wnd->FindControl("downprogress"));
        m_text = m_wnd->FindControl("downProgressValue");
        ASSERT_TRUE(m_button && m_row && m_bar && m_text);

        m_dir = fs::temp_directory_path() / ("quillon_companion_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "app");
        setenv("COMPANION_TEST_DIR", m_dir.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        m_editor = m_dir / "Pen Rill" / "penrill";
        WriteExecutable(m_editor, "#!/bin/sh\necho \"started $#\" > \"$COMPANION_TEST_DIR/editor-started\"\n");
        m_entry = m_dir / "data" / "applications" / "penrill.desktop";
        m_installer = std::make_unique<CCompanionInstaller>(
            *m_wnd, CompanionPaths{(m_dir / "app").string() + "/", m_entry.string()});
        m_requestsBefore = Requests();
    }
    void TearDown() override {
        if (!m_host) return;
        m_installer.reset();
        m_wnd.reset();
        ui::Host::Install(nullptr);
        fs::remove_all(m_dir);
    }
    // companion.ini for a download through the server in `mode`.
    void Configure(const std::string& mode, const std::string& sha256 = g_server.installerSha256,
                   const std::string& caFile = g_server.cert, const std::string& scheme = "https",
                   const std::string& extra = "") {
        std::ofstream(m_dir / "app" / "companion.ini")
            << "url=" << scheme << "://127.0.0.1:" << g_server.port << "/" << mode << "/silent/"
            << CCompanionInstaller::kInstallerFileName << "\nsha256=" << sha256 << "\n"
            << (caFile.empty() ? "" : "cafile=" + caFile + "\n") << extra;
    }
    void Register(const std::string& exec) {
        fs::create_directories(m_entry.parent_path());
        std::ofstream(m_entry) << "[Desktop Entry]\nType=Application\nName=Penrill\nExec=" << exec << "\n";
    }
    void Click() { m_installer->OpenCompanionEditor(m_button); }
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
        for (int waited = 0; waited < timeoutMs && !done(); waited += 20) m_host->AdvanceTime(20);
        return done();
    }
    void WaitForDownloadEnd() { ASSERT_TRUE(PumpUntil([&] { return !m_installer->IsDownloading(); })); }
    int Requests() const {
        std::ifstream in(g_server.dir / "requests.log");
        int n = 0;
        for (std::string l; std::getline(in, l);) ++n;
        return n - m_requestsBefore;
    }
    // The editor's line written whole (the shell makes the file before it writes the line).
    bool EditorStarted() {
        return PumpUntil(
            [&] {
                const std::string said = ReadFile(m_dir / "editor-started");
                return !said.empty() && said.back() == '\n';
            },
            5000);
    }
    void ExpectAtRest() {
        EXPECT_FALSE(m_row->IsOwnVisible());
        EXPECT_EQ(m_button->GetPadding(), (ui::Rect{2, 13, 0, 0}));
        EXPECT_FALSE(m_installer->IsDownloading());
    }
    void ExpectNothingRun() {
        EXPECT_FALSE(fs::exists(m_dir / "installer-ran"));
        EXPECT_FALSE(fs::exists(m_entry));
        EXPECT_FALSE(fs::exists(m_dir / "app" / CCompanionInstaller::kInstallerFileName));
        EXPECT_FALSE(fs::exists(m_dir / "editor-started"));
    }

    ui::HeadlessHost* m_host = nullptr;
    std::unique_ptr<MainWindow> m_wnd;
    ui::Control *m_button = nullptr, *m_row = nullptr, *m_text = nullptr;
    ui::Progress* m_bar = nullptr;
    fs::path m_dir, m_editor, m_entry;
    std::unique_ptr<CCompanionInstaller> m_installer;
    int m_requestsBefore = 0;
};

TEST_F(CompanionFlowTest, InstalledEditorIsStartedWithoutDownload) {
    Configure("ok");
    Register("\"" + m_editor.string() + "\" %F");
    Click();
    EXPECT_FALSE(m_installer->IsDownloading());
    EXPECT_FALSE(m_row->IsOwnVisible());
    ASSERT_TRUE(EditorStarted());
    EXPECT_EQ(ReadFile(m_dir / "editor-started"), "started 0\n");
    EXPECT_EQ(Requests(), 0);
}

TEST_F(CompanionFlowTest, InstalledButItsProgramDeletedDoesNothing) {
    Configure("ok");
    Register("\"" + m_editor.string() + "\" %F");
    fs::remove(m_editor);
    Click();
    ExpectAtRest();
    m_host->AdvanceTime(300);
    EXPECT_EQ(Requests(), 0);
    EXPECT_FALSE(fs::exists(m_dir / "editor-started"));
}

TEST_F(CompanionFlowTest, NotInstalledFirstClickDownloadsInstallsAndStartsSecondClickDoesNothing) {
    Configure("slow");
    Click();
    ASSERT_TRUE(m_installer->IsDownloading());
    const auto thread = m_installer->m_hDownloadThread.get_id();
    EXPECT_TRUE(m_row->IsOwnVisible());
    EXPECT_EQ(m_button->GetPadding(), (ui::Rect{2, 0, 0, 0}));
    Click();
    EXPECT_EQ(m_installer->m_hDownloadThread.get_id(), thread);
    bool sawPart = false;
    ASSERT_TRUE(PumpUntil([&] {
        const int v = m_bar->GetValue();
        sawPart = sawPart || (v > 0 && v < 100 && m_text->GetText() == std::to_string(v) + "%");
        return !m_installer->IsDownloading();
    }));
    EXPECT_TRUE(sawPart) << "the bar moved through the download";
    ExpectAtRest();
    EXPECT_EQ(m_bar->GetMaxValue(), 100);
    EXPECT_EQ(m_bar->GetValue(), 100);
    EXPECT_EQ(m_text->GetText(), "100%");
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(ReadFile(m_dir / "installer-ran"), "ran\n");
    const fs::path kept = m_dir / "app" / CCompanionInstaller::kInstallerFileName;
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(kept.string() + ".part"));
    // What the installer registered is started at the end.
    ASSERT_TRUE(EditorStarted());
    // Installed now: another click starts the editor, downloads nothing.
    fs::remove(m_dir / "editor-started");
    Click();
    EXPECT_FALSE(m_installer->IsDownloading());
    EXPECT_TRUE(EditorStarted());
    EXPECT_EQ(Requests(), 1);
}

TEST_F(CompanionFlowTest, ServerWithoutLengthShowsZeroUntilTheEnd) {
    Configure("nolength");
    Click();
    bool onlyZero = true;
    ASSERT_TRUE(PumpUntil([&] {
        onlyZero = onlyZero && m_bar->GetValue() == 0 && m_text->GetText() == "0%";
        return !m_installer->IsDownloading();
    }));
    EXPECT_TRUE(onlyZero);
    EXPECT_EQ(m_bar->GetValue(), 0);
    ExpectAtRest();
    EXPECT_EQ(ReadFile(m_dir / "installer-ran"), "ran\n");
    EXPECT_TRUE(EditorStarted());
}

struct FailureCase {
    const char* what;
    const char* mode;
    bool wrongSum;
    bool trustServer;
    const char* scheme;
    bool configured;
};

TEST_F(CompanionFlowTest, EveryFailureEndsWithNothingRun) {
    const FailureCase cases[] = {
        {"wrong checksum", "ok", true, true, "https", true},
        {"server error", "missing", false, true, "https", true},
        {"certificate not trusted", "ok", false, false, "https", true},
        {"body without end", "endless", false, true, "https", true},
        {"announced size beyond the limit", "huge", false, true, "https", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_dir / "app" / "companion.ini");
        if (c.configured)
            Configure(c.mode, c.wrongSum ? std::string(64, 'a') : g_server.installerSha256,
                      c.trustServer ? g_server.cert : "", c.scheme, "maxbytes=1048576\n");
        Click();
        EXPECT_TRUE(m_installer->IsDownloading());
        EXPECT_TRUE(m_row->IsOwnVisible());
        WaitForDownloadEnd();
        ExpectAtRest();
        ExpectNothingRun();
        EXPECT_FALSE(fs::exists(m_dir / "app" / (std::string(CCompanionInstaller::kInstallerFileName) + ".part")));
    }
}

// A link planted at the partial file's name is never written through.
TEST_F(CompanionFlowTest, LinkAtThePartialNameLeavesItsTargetAlone) {
    Configure("ok");
    const fs::path target = m_dir / "victim";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, m_dir / "app" / (std::string(CCompanionInstaller::kInstallerFileName) + ".part"));
    Click();
    WaitForDownloadEnd();
    EXPECT_EQ(ReadFile(target), "keep me");
    EXPECT_EQ(ReadFile(m_dir / "installer-ran"), "ran\n");
    EXPECT_TRUE(EditorStarted()); // the flow has ended before the folder goes
}

// Without a download source there is nothing to wait for: one notice, no bar.
TEST_F(CompanionFlowTest, NoDownloadSourceSaysSoInAMessageBox) {
    struct Notices : ui::Automation {
        std::vector<std::string> texts;
        ui::MessageBoxAnswer OnMessageBox(const std::string& text) override {
            texts.push_back(text);
            return {ui::MessageBoxAnswer::Ok};
        }
    } notices;
    ui::Automation::Install(&notices);
    // No settings file, and one whose source is not HTTPS (never downloaded from).
    fs::remove(m_dir / "app" / "companion.ini");
    Click();
    Configure("ok", g_server.installerSha256, g_server.cert, "http");
    Click();
    ui::Automation::Install(nullptr);
    EXPECT_EQ(notices.texts, std::vector<std::string>(2, "未安装配套编辑器，也没有设置下载来源。"));
    ExpectAtRest();
    ExpectNothingRun();
    EXPECT_EQ(Requests(), 0);
}

TEST_F(CompanionFlowTest, CaFileBesideTheExecutable) {
    fs::copy_file(g_server.cert, m_dir / "app" / "ca.pem");
    Configure("ok", g_server.installerSha256, "ca.pem");
    Click();
    WaitForDownloadEnd();
    EXPECT_EQ(ReadFile(m_dir / "installer-ran"), "ran\n");
    EXPECT_TRUE(EditorStarted()); // the flow has ended before the folder goes
}

TEST_F(CompanionFlowTest, StopAbortsARunningOrStalledDownloadAndJoins) {
    for (const char* mode : {"slow", "stall"}) {
        SCOPED_TRACE(mode);
        Configure(mode);
        Click();
        ASSERT_TRUE(m_installer->IsDownloading());
        m_host->AdvanceTime(150);
        m_installer->Stop();  // a stalled server would otherwise hold it for 30 s
        EXPECT_FALSE(m_installer->IsDownloading());
        EXPECT_FALSE(m_installer->m_hDownloadThread.joinable());
        m_host->AdvanceTime(200);  // a posted end finds nothing to do
        ExpectNothingRun();
        EXPECT_TRUE(m_row->IsOwnVisible()) << "left as it is for the quitting window";
        m_row->SetVisible(false);
    }
}

}  // namespace
