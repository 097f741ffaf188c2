#include "app/Startup.h"

#include <memory>
#include <mutex>
#include <utility>

namespace app {
namespace {

// The window that activation requests from later starts go to, while it exists.
// Files that arrive before it does wait for it.
class ActivationTarget {
public:
    void Attach(AppWindow* window) {
        std::lock_guard lock(m_mutex);
        m_window = window;
        if (m_window && !m_pending.empty()) Post({}, std::exchange(m_pending, {}));
    }

    // Listener thread: hand the request to the UI thread.
    void Activate(std::vector<std::string> files) {
        std::lock_guard lock(m_mutex);
        if (!m_window) {
            // The window is about to appear anyway; its files must not be lost.
            m_pending.insert(m_pending.end(), files.begin(), files.end());
            return;
        }
        Post(ActivateWindow, std::move(files));
    }

    void Keep(const std::vector<std::string>& files) {
        std::lock_guard lock(m_mutex);
        m_pending.insert(m_pending.end(), files.begin(), files.end());
    }

private:
    void Post(void (*activate)(AppWindow&), std::vector<std::string> files) {
        AppWindow* window = m_window;
        m_window->PostToUiThread([window, activate, files = std::move(files)] {
            if (activate) activate(*window);
            if (!files.empty()) window->OpenFiles(files);
        });
    }

    std::mutex m_mutex;
    AppWindow* m_window = nullptr;
    std::vector<std::string> m_pending;
};

// The end of every path after the log was configured: the properties file goes,
// the log file stays.
void EndRun(StartupPlatform& platform) {
    platform.ReleaseInstance();
    platform.DeleteLogProperties();
    platform.ShutdownLog();
}

}  // namespace

std::vector<std::string> FilesFromArguments(int argc, char** argv, const std::string& workingDir) {
    std::vector<std::string> files;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.empty()) continue;
        if (!optionsEnd && a == "--") {
            optionsEnd = true;
            continue;
        }
        if (!optionsEnd && a.front() == '-') continue;  // the window host's options
        files.push_back(a.front() == '/' || workingDir.empty() ? a : workingDir + "/" + a);
    }
    return files;
}

int RunApplication(StartupPlatform& platform, UiSystem& ui, const std::vector<std::string>& files) {
    ActivationTarget target;

    platform.InitializeLog();
    target.Keep(files);  // this start's own files come before any a later start sends
    if (!platform.ClaimInstance([&target](std::vector<std::string> later) { target.Activate(std::move(later)); },
                                files))
        return 0;
    platform.ConfigureLog();

    if (!ui.Initialize()) {
        EndRun(platform);
        return 0;
    }
    const auto skin = platform.FindResource(kSkinResourceType, kSkinResourceId);
    if (skin.empty()) {
        ui.Uninitialize();
        EndRun(platform);
        return 0;
    }
    ui.SetResourceZip(skin);

    std::unique_ptr<AppWindow> window = ui.CreateMainWindow(MainWindowParams{});
    if (window) {
        window->SetIcon(platform.FindResource(kIconResourceType, kIconResourceId));
        window->CenterWindow();
        target.Attach(window.get());
        window->ShowModal();
        // No later start may reach the window while it is being destroyed.
        target.Attach(nullptr);
        window.reset();
    }
    ui.ReleaseResources();
    ui.Uninitialize();
    EndRun(platform);
    return 0;
}

}  // namespace app
