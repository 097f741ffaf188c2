#include "platform/Shell.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Children started to run on their own (the desktop's handlers). One reaper thread
// collects each as soon as it ends, so none lingers as a zombie however long the
// program runs; at exit the ones still running are let go, not killed.
class DetachedChildren {
public:
    ~DetachedChildren() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_reaper.joinable()) m_reaper.join();
        for (auto& child : m_children) child->Detach();
    }

    bool Launch(const ProcessSpec& spec) {
        auto child = Process::Start(spec);
        if (!child) return false;
        {
            std::lock_guard lock(m_mutex);
            m_children.push_back(std::move(child));
            if (!m_reaper.joinable()) m_reaper = std::thread([this] { Reap(); });
        }
        m_wake.notify_all();
        return true;
    }

private:
    void Reap() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            std::erase_if(m_children, [](const std::unique_ptr<Process>& p) { return p->HasEnded(); });
            if (m_children.empty())
                m_wake.wait(lock, [this] { return m_stopping || !m_children.empty(); });
            else
                m_wake.wait_for(lock, kSweep, [this] { return m_stopping; });
        }
    }

    static constexpr std::chrono::milliseconds kSweep{100};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::vector<std::unique_ptr<Process>> m_children;
    std::thread m_reaper;
};

DetachedChildren& Children() {
    static DetachedChildren children;
    return children;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return "./" + path;
    std::string result = std::string(cwd) + "/" + path;
    std::free(cwd);
    return result;
}

}  // namespace

bool LaunchDetached(const ProcessSpec& spec) { return Children().Launch(spec); }

bool OpenWithDefaultHandler(const std::string& path) {
    if (path.empty()) return false;
    ProcessSpec spec;
    spec.argv = {"xdg-open", AbsolutePath(path)};
    return LaunchDetached(spec);
}

bool ShowFolderInFileManager(const std::string& folder) {
    // The default handler of a folder is the file manager.
    return OpenWithDefaultHandler(folder);
}

}  // namespace platform
