#include "platform/Process.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {
namespace {

std::string Absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return path;
    std::string result = std::string(cwd) + "/" + path;
    std::free(cwd);
    return result;
}

int DecodeStatus(const siginfo_t& info) {
    if (info.si_code == CLD_EXITED) return info.si_status;
    return 128 + info.si_status;  // killed or dumped
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    return -1;
}

}  // namespace

std::string FindProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? Absolute(name) : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty entry means the current folder.
        const std::string dir = end > start ? dirs.substr(start, end - start) : std::string(".");
        const std::string candidate = dir + "/" + name;
        if (IsExecutableFile(candidate)) return Absolute(candidate);
        start = end + 1;
    }
    return {};
}

// The pid stays ours until it is reaped, and reaping happens only under `mutex`;
// Kill() signals only under the same mutex after checking `reaped`, so it can never
// hit a recycled pid. Waiting for readiness (pidfd poll) happens outside the lock.
struct Process::Impl {
    pid_t pid = -1;
    int pidfd = -1;
    std::mutex mutex;
    bool reaped = false;
    bool detached = false;
    int status = -1;

    // Requires `mutex`. true once the process has been reaped.
    bool TryReapLocked() {
        if (reaped) return true;
        siginfo_t info{};
        int r;
        do {
            r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0 && info.si_pid == pid) {
            status = DecodeStatus(info);
            reaped = true;
        } else if (r < 0 && errno == ECHILD) {
            reaped = true;  // somebody else reaped it; its status is lost
        }
        return reaped;
    }

    // Waits until the process is ready to be reaped or `timeoutMs` passed (-1: no limit).
    void AwaitExit(int timeoutMs) {
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            int r;
            do {
                r = poll(&p, 1, timeoutMs);
            } while (r < 0 && errno == EINTR && timeoutMs < 0);
            return;
        }
        // Without pidfd: short steps, so Kill() and other waiters are never held up.
        std::this_thread::sleep_for(std::chrono::milliseconds(
            timeoutMs < 0 ? 5 : std::min(timeoutMs, 5)));
    }
};

Process::Process(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

std::unique_ptr<Process> Process::Start(const ProcessSpec& spec) {
    if (spec.argv.empty()) return nullptr;
    const std::string program = FindProgram(spec.argv[0]);
    if (program.empty()) return nullptr;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!spec.keepStdio) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (!spec.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, spec.workingDir.c_str());
    // Descriptors opened without CLOEXEC elsewhere must not leak into converters.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.reserve(spec.argv.size() + 1);
    for (const std::string& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // glibc reports a failed exec (and a failed chdir) as the result of posix_spawn.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return nullptr;

    auto impl = std::make_unique<Impl>();
    impl->pid = pid;
    impl->pidfd = OpenPidFd(pid);
    return std::unique_ptr<Process>(new Process(std::move(impl)));
}

Process::~Process() {
    bool detached;
    {
        std::lock_guard lock(m_impl->mutex);
        detached = m_impl->detached;
    }
    if (!detached) {
        Kill();
        Wait();
    }
    if (m_impl->pidfd >= 0) close(m_impl->pidfd);
}

int Process::Pid() const { return m_impl->pid; }

int Process::Wait() {
    for (;;) {
        {
            std::lock_guard lock(m_impl->mutex);
            if (m_impl->TryReapLocked()) return m_impl->status;
        }
        m_impl->AwaitExit(-1);
    }
}

std::optional<int> Process::WaitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            std::lock_guard lock(m_impl->mutex);
            if (m_impl->TryReapLocked()) return m_impl->status;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        m_impl->AwaitExit(static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
    }
}

bool Process::HasEnded() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->TryReapLocked();
}

void Process::Kill() {
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->TryReapLocked()) kill(m_impl->pid, SIGKILL);
}

void Process::Detach() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->detached = true;
}

}  // namespace platform
