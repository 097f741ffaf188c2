#include "app/Startup.h"

#include <memory>
#include <mutex>

namespace app {
namespace {

// The window that activation requests from later starts go to, while it exists.
class ActivationTarget {
public:
    void Attach(AppWindow* window) {
        std::lock_guard lock(m_mutex);
        m_window = window;
    }

    // Listener thread: hand the request to the UI thread. Before the window exists
    // there is nothing to do: it is about to appear anyway.
    void Activate() {
        std::lock_guard lock(m_mutex);
        if (!m_window) return;
        AppWindow* window = m_window;
        m_window->PostToUiThread([window] { ActivateWindow(*window); });
    }

private:
    std::mutex m_mutex;
    AppWindow* m_window = nullptr;
};

// The end of every path after the log was configured: the properties file goes,
// the log file stays.
void EndRun(StartupPlatform& platform) {
    platform.ReleaseInstance();
    platform.DeleteLogProperties();
    platform.ShutdownLog();
}

}  // namespace

int RunApplication(StartupPlatform& platform, UiSystem& ui) {
    ActivationTarget target;

    platform.InitializeLog();
    if (!platform.ClaimInstance([&target] { target.Activate(); })) return 0;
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
