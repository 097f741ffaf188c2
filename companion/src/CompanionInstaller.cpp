#include "companion/CompanionInstaller.h"

#include <chrono>

#include "companion/CompanionSettings.h"
#include "companion/DesktopEntry.h"
#include "companion/InstallerDownload.h"
#include "companion/Sha256File.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "ui/ProgramDialogs.h"

namespace {

constexpr ui::Rect kButtonPaddingAtRest{2, 13, 0, 0};
constexpr ui::Rect kButtonPaddingDownloading{2, 0, 0, 0};
constexpr const char* kNoDownloadSource = "未安装配套编辑器，也没有设置下载来源。";

}  // namespace

CompanionPaths CompanionPaths::Default() { return {platform::GetModuleDir(), companion::CompanionDesktopEntryPath()}; }

CCompanionInstaller::CCompanionInstaller(ui::Window& mainWnd) : CCompanionInstaller(mainWnd, CompanionPaths::Default()) {}

CCompanionInstaller::CCompanionInstaller(ui::Window& mainWnd, CompanionPaths paths)
    : m_mainWnd(mainWnd), m_paths(std::move(paths)) {}

CCompanionInstaller::~CCompanionInstaller() { Stop(); }

void CCompanionInstaller::OpenCompanionEditor(ui::Control* pSender) {
    const companion::DesktopEntryProgram entry = companion::ReadDesktopEntryProgram(m_paths.desktopEntry);
    if (entry.state == companion::EntryState::Missing) {
        if (!pSender || m_hDownloadThread.joinable()) return;
        if (!companion::LoadCompanionSettings(m_paths.moduleDir + companion::kSettingsFileName, m_paths.moduleDir)) {
            // Nothing to download from: say so rather than show a bar that ends at once.
            QLOG_INFO("no companion download configured in " + m_paths.moduleDir + companion::kSettingsFileName);
            ui::ShowMessageBox(&m_mainWnd, kNoDownloadSource);
            return;
        }
        if (ui::Control* row = m_mainWnd.FindControl("horprogress")) {
            pSender->SetPadding(kButtonPaddingDownloading);
            row->SetVisible(true);
        }
        CBindCallback callback(m_mainWnd.FindControl("downprogress"), m_mainWnd.FindControl("downProgressValue"));
        m_stop = std::stop_source();
        const int download = ++m_nDownload;
        m_hDownloadThread = std::thread([this, stop = m_stop.get_token(), callback, download]() mutable {
            CompanionDownloadProc(stop, std::move(callback));
            std::weak_ptr<char> life = m_life;
            ui::Host::Current().Post([this, life, download] {
                if (!life.expired()) OnDownloadEnded(download);
            });
        });
        return;
    }
    if (entry.state != companion::EntryState::Found || entry.program.empty()) return;
    std::string program = entry.program;
    if (program.find('/') == std::string::npos) program = platform::FindProgram(program);
    if (program.empty() || !platform::IsExecutableFile(program)) return;  // installed, but its program is gone
    QLOG_INFO("start companion editor " + program);
    platform::LaunchDetached({{program}});
}

void CCompanionInstaller::Stop() {
    if (!m_hDownloadThread.joinable()) return;
    m_stop.request_stop();
    m_hDownloadThread.join();
}

void CCompanionInstaller::CompanionDownloadProc(std::stop_token stop, CBindCallback callback) {
    const std::string installer = m_paths.moduleDir + kInstallerFileName;
    const std::string partial = installer + ".part";
    const auto settings =
        companion::LoadCompanionSettings(m_paths.moduleDir + companion::kSettingsFileName, m_paths.moduleDir);
    if (!settings) {
        QLOG_INFO("no companion download configured in " + m_paths.moduleDir + companion::kSettingsFileName);
    } else if (companion::DownloadToFile({settings->url, settings->caFile, partial, settings->maxBytes},
                                         [&](std::uint64_t got, std::uint64_t total) { callback.OnProgress(got, total); },
                                         stop)) {
        if (companion::Sha256OfFile(partial) != settings->sha256) {
            QLOG_INFO("companion installer checksum mismatch; not run");
            platform::RealFileSystem().DeleteFile(partial);
        } else if (platform::RenameFile(partial, installer) && platform::MakeOwnerOnlyProgram(installer)) {
            RunInstaller(installer, stop);
        }
    }
}

void CCompanionInstaller::RunInstaller(const std::string& installer, std::stop_token stop) {
    QLOG_INFO("run companion installer " + installer);
    auto process = platform::Process::Start({{installer}});
    if (!process) return;
    while (!process->WaitFor(std::chrono::milliseconds(100))) {
        if (stop.stop_requested()) {
            // The program is quitting: an installer cut off halfway would be worse
            // than one finishing on its own.
            process->Detach();
            return;
        }
    }
}

void CCompanionInstaller::OnDownloadEnded(int download) {
    // Stopped and joined already (the end of an earlier, stopped download).
    if (download != m_nDownload || !m_hDownloadThread.joinable()) return;
    m_hDownloadThread.join();
    if (ui::Control* row = m_mainWnd.FindControl("horprogress")) {
        if (ui::Control* button = m_mainWnd.FindControl("btnrelate")) button->SetPadding(kButtonPaddingAtRest);
        row->SetVisible(false);
    }
    OpenCompanionEditor(nullptr);
}
