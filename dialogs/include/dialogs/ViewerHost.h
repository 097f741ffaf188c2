#pragma once
// Starts the viewer program for one preview and looks for its top-level window on a
// thread of its own. The thread never touches the preview window: it posts what it
// found to the window through a weak handle, so a window that has closed simply
// drops it.
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "ui/Window.h"

namespace dialogs {

// Posted to the preview window when the viewer's window has been found;
// wParam: the viewer's native window id.
inline constexpr unsigned kMsgViewerWindowFound = ui::kMsgUser + 0x51;

class ViewerHost {
public:
    // `argv`: the viewer program and its arguments; `target`: the preview window.
    ViewerHost(std::vector<std::string> argv, ui::WindowRef target);
    ~ViewerHost();  // Stop()
    ViewerHost(const ViewerHost&) = delete;
    ViewerHost& operator=(const ViewerHost&) = delete;

    void Start();
    // Ends the search and the viewer, and joins the thread; returns within one
    // step of the search (a few milliseconds). Idempotent.
    void Stop();
    // Whether the thread is still starting the viewer or looking for its window.
    bool IsSearching() const;
    // The viewer's process id once started; 0 before or when it could not start.
    int ViewerPid() const;

    static constexpr int kHeadStartMs = 1000;
    static constexpr int kPollIntervalMs = 500;

private:
    struct State;
    // The thread: starts the viewer, gives it a head start, then looks for its
    // window every kPollIntervalMs while it lives.
    static void Run(std::stop_token stop, State* s);
    std::unique_ptr<State> m_state;
};

// Ends every viewer host still running (the program is quitting): stops their
// searches, ends their viewers and joins their threads.
void StopAllViewerHosts();

}  // namespace dialogs
