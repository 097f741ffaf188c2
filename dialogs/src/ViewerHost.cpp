#include "dialogs/ViewerHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/InterruptibleSleep.h"
#include "platform/Log.h"
#include "platform/Process.h"

namespace dialogs {

struct ViewerHost::State {
    std::vector<std::string> argv;
    ui::WindowRef target;
    std::mutex mutex;
    std::unique_ptr<platform::Process> viewer;  // set by the thread, ended by Stop
    std::atomic<int> pid{0};
    std::atomic<bool> searching{false};
    std::jthread thread;
};

namespace {

// Hosts with a running thread, so that the program's end can stop them.
std::mutex g_hostsMutex;
std::vector<ViewerHost*> g_hosts;

}  // namespace

ViewerHost::ViewerHost(std::vector<std::string> argv, ui::WindowRef target) : m_state(std::make_unique<State>()) {
    m_state->argv = std::move(argv);
    m_state->target = std::move(target);
}

ViewerHost::~ViewerHost() { Stop(); }

void ViewerHost::Start() {
    if (m_state->thread.joinable()) return;
    m_state->searching = true;
    {
        std::lock_guard lock(g_hostsMutex);
        g_hosts.push_back(this);
    }
    State* s = m_state.get();
    m_state->thread = std::jthread([s](std::stop_token stop) { Run(stop, s); });
}

void ViewerHost::Stop() {
    {
        std::lock_guard lock(g_hostsMutex);
        g_hosts.erase(std::remove(g_hosts.begin(), g_hosts.end(), this), g_hosts.end());
    }
    if (m_state->thread.joinable()) {
        m_state->thread.request_stop();
        {
            // Ending the viewer also ends the thread's wait for it.
            std::lock_guard lock(m_state->mutex);
            if (m_state->viewer) m_state->viewer->Kill();
        }
        m_state->thread.join();
    }
    std::lock_guard lock(m_state->mutex);
    m_state->viewer.reset();  // kills and reaps a viewer still running
}

bool ViewerHost::IsSearching() const { return m_state->searching; }

int ViewerHost::ViewerPid() const { return m_state->pid; }

void StopAllViewerHosts() {
    std::vector<ViewerHost*> hosts;
    {
        std::lock_guard lock(g_hostsMutex);
        hosts = g_hosts;
    }
    for (ViewerHost* h : hosts) h->Stop();
}

void ViewerHost::Run(std::stop_token stop, State* s) {
    struct Done {
        ViewerHost::State* s;
        ~Done() { s->searching = false; }
    } done{s};

    platform::Process* viewer = nullptr;
    {
        std::lock_guard lock(s->mutex);
        if (stop.stop_requested()) return;
        s->viewer = platform::Process::Start({s->argv});
        viewer = s->viewer.get();
        if (viewer) s->pid = viewer->Pid();
    }
    if (!viewer) {
        QLOG_INFO("viewer could not be started: " + s->argv.front());
        return;  // the preview keeps its waiting animation
    }
    // A head start for the viewer to open its window; Stop ends it early by
    // ending the viewer.
    viewer->WaitFor(std::chrono::milliseconds(ViewerHost::kHeadStartMs));
    while (!stop.stop_requested()) {
        if (std::uintptr_t id = ui::Host::Current().FindTopLevelWindowOfProcess(viewer->Pid())) {
            ui::Message found;
            found.id = kMsgViewerWindowFound;
            found.wParam = static_cast<std::int64_t>(id);
            s->target.PostMessage(std::move(found));
            return;
        }
        if (viewer->WaitFor(std::chrono::milliseconds(10))) return;  // ended without a window
        if (!platform::SleepUnlessStopped(stop, std::chrono::milliseconds(ViewerHost::kPollIntervalMs))) return;
    }
}

}  // namespace dialogs
