#include "platform/Shell.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// Children started to run on their own. Ended ones are reaped whenever another is
// started; the rest are let go (not killed) when this process ends.
class DetachedChildren {
public:
    ~DetachedChildren() {
        std::lock_guard lock(m_mutex);
        for (auto& child : m_children) child->Detach();
    }

    bool Launch(const ProcessSpec& spec) {
        auto child = Process::Start(spec);
        std::lock_guard lock(m_mutex);
        std::erase_if(m_children, [](const std::unique_ptr<Process>& p) { return p->HasEnded(); });
        if (!child) return false;
        m_children.push_back(std::move(child));
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Process>> m_children;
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
