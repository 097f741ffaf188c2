// The program's entry and platform part with a UI that draws nothing: its window
// records what happens to it in "events.txt" beside the executable.
//   QUILLON_PROBE_QUIT_AT_ONCE=1  the window's loop returns at once
//   QUILLON_PROBE_MINIMIZED=1     the window reports itself minimised
// Otherwise the loop ends after the first activation request (or after 20 s).
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>

#include "app/UiSystem.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace {

void Record(const std::string& event) {
    std::ofstream(platform::GetModuleDir() + "events.txt", std::ios::app) << event << '\n';
}

bool Flag(const char* name) {
    const char* v = std::getenv(name);
    return v && std::string(v) == "1";
}

class ProbeWindow final : public app::AppWindow {
public:
    void SetIcon(std::span<const unsigned char> png) override {
        Record("icon " + std::to_string(png.size()));
    }
    void CenterWindow() override {}
    void ShowModal() override {
        Record("window");
        QLOG_INFO("probe window running");
        if (Flag("QUILLON_PROBE_QUIT_AT_ONCE")) return;
        std::unique_lock lock(m_mutex);
        m_posted.wait_for(lock, std::chrono::seconds(20), [this] { return !m_tasks.empty(); });
        while (!m_tasks.empty()) {
            auto task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }
    bool IsMinimized() const override { return Flag("QUILLON_PROBE_MINIMIZED"); }
    void Restore() override { Record("restore"); }
    void ShowNormal() override { Record("show normal"); }
    void OpenFiles(const std::vector<std::string>& files) override {
        for (const auto& f : files) Record("open " + f);
    }
    void PostToUiThread(std::function<void()> task) override {
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_posted.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
};

class ProbeUi final : public app::UiSystem {
public:
    bool Initialize() override { return true; }
    void SetResourceZip(std::span<const unsigned char> zip) override {
        Record("skin " + std::to_string(zip.size()));
    }
    std::unique_ptr<app::AppWindow> CreateMainWindow(const app::MainWindowParams&) override {
        return std::make_unique<ProbeWindow>();
    }
    void ReleaseResources() override {}
    void Uninitialize() override {}
};

}  // namespace

std::unique_ptr<app::UiSystem> app::CreateUiSystem(int, char**) {
    return std::make_unique<ProbeUi>();
}
