#pragma once
// The "btnrelate" button: opens the companion editor Penrill when it is installed
// for this user; otherwise downloads its installer on a thread of its own, shows the
// progress under the button, checks the installer's SHA-256 against the configured
// one, runs it as the user, and then opens the editor if it is installed by then.
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "companion/BindCallback.h"
#include "ui/Window.h"

struct CompanionPaths {
    std::string moduleDir;     // folder of companion.ini and of the downloaded installer ("/" at the end)
    std::string desktopEntry;  // the editor's per-user desktop entry
    // The executable's folder and the user's data folder.
    static CompanionPaths Default();
};

class CCompanionInstaller {
public:
    explicit CCompanionInstaller(ui::Window& mainWnd);
    CCompanionInstaller(ui::Window& mainWnd, CompanionPaths paths);
    ~CCompanionInstaller();  // Stop()
    CCompanionInstaller(const CCompanionInstaller&) = delete;
    CCompanionInstaller& operator=(const CCompanionInstaller&) = delete;

    // UI thread. `pSender`: the clicked "btnrelate", or null (after a download: open
    // the editor if installed, never download again).
    void OpenCompanionEditor(ui::Control* pSender);
    // UI thread. Aborts a running download (or stops waiting for the installer,
    // which runs on by itself) and joins the thread; the progress row is left as it is.
    void Stop();
    bool IsDownloading() const { return m_hDownloadThread.joinable(); }

    static constexpr const char* kInstallerFileName = "penrill_quillon-tj.exe";

    // The download thread; joinable while a download runs (the guard against a
    // second one). Stored before the thread can end: its end is handled on the UI
    // thread, which is busy storing it until then.
    std::thread m_hDownloadThread;

private:
    // The download thread: settings, download, checksum, installer; every failure
    // ends the same way (nothing run).
    void CompanionDownloadProc(std::stop_token stop, CBindCallback callback);
    // Runs the checked installer as the user and waits for it unless stopped.
    static void RunInstaller(const std::string& installer, std::stop_token stop);
    // UI thread: joins the ended thread, restores the button, opens the editor.
    void OnDownloadEnded(int download);

    ui::Window& m_mainWnd;
    CompanionPaths m_paths;
    std::stop_source m_stop;
    int m_nDownload = 0;  // which download a posted end belongs to
    std::shared_ptr<char> m_life = std::make_shared<char>();  // posted tasks check it
};
