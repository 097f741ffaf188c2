#pragma once
// The main window as the start-up routine sees it.
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace app {

class AppWindow {
public:
    virtual ~AppWindow() = default;
    virtual void SetIcon(std::span<const unsigned char> png) = 0;
    virtual void CenterWindow() = 0;
    // Runs the window's loop; returns when the user has quit or the window is gone.
    virtual void ShowModal() = 0;

    virtual bool IsMinimized() const = 0;
    virtual void Restore() = 0;
    virtual void ShowNormal() = 0;
    // UI thread: takes files given from outside (the command line, a later start) as
    // if dropped, in the mode that suits them.
    virtual void OpenFiles(const std::vector<std::string>& files) = 0;
    // Thread-safe: runs `task` on the UI thread while the window lives; dropped after.
    virtual void PostToUiThread(std::function<void()> task) = 0;
};

// What a second start asks of the running window, on the UI thread: a minimised
// window is restored, any other is shown normally. Nothing else (no raise).
void ActivateWindow(AppWindow& window);

}  // namespace app
