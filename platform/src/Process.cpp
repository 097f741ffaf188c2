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

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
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

void ClosePipe(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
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

// utime + stime + cutime + cstime of /proc/<pid>/stat, and its process group; false
// when the process is gone.
bool ReadStat(const std::string& pid, long long& ticks, long long& group) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    // The name in parentheses may hold blanks and parentheses of its own.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(line.substr(close + 1));
    std::string f[15];
    // After the name: state(3) ppid pgrp session tty tpgid flags minflt cminflt majflt
    // cmajflt utime(14) stime cutime cstime(17).
    for (auto& x : f)
        if (!(fields >> x)) return false;
    group = std::atoll(f[2].c_str());
    ticks = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str()) + std::atoll(f[13].c_str()) +
            std::atoll(f[14].c_str());
    return true;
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
    bool ownGroup = false;
    int status = -1;
    int termSignal = 0;
    // Read ends of the stdout and stderr pipes while they are open (captureOutput).
    // Only the thread that holds `io` reads or closes them.
    std::mutex io;
    int outFd = -1;
    int errFd = -1;

    // Requires `mutex`. true once the process has been reaped.
    bool TryReapLocked() {
        if (reaped) return true;
        siginfo_t info{};
        int r;
        if (ownGroup) {
            // While the leader is an unreaped zombie its pid cannot be reused, so the
            // group's remaining members can be ended without hitting a stranger.
            do {
                r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
            } while (r < 0 && errno == EINTR);
            if (r == 0 && info.si_pid == pid) kill(-pid, SIGKILL);
            info = {};
        }
        do {
            r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0 && info.si_pid == pid) {
            status = DecodeStatus(info);
            if (info.si_code != CLD_EXITED) termSignal = info.si_status;
            reaped = true;
        } else if (r < 0 && errno == ECHILD) {
            reaped = true;  // somebody else reaped it; its status is lost
        }
        return reaped;
    }

    // Waits until the process is ready to be reaped or `timeoutMs` passed (-1: no
    // limit). With open pipes it also wakes when output arrives, and reads it.
    void AwaitExit(int timeoutMs, const OutputSink* sink) {
        std::unique_lock pipes(io);
        if (outFd < 0 && errFd < 0) {
            pipes.unlock();
            AwaitEnd(timeoutMs);
            return;
        }
        pollfd p[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {pidfd, POLLIN, 0}};
        // Without pidfd the end is only noticed between short polls.
        const int wait = pidfd >= 0 ? timeoutMs : (timeoutMs < 0 ? 5 : std::min(timeoutMs, 5));
        if (poll(p, 3, wait) <= 0) return;
        // Bounded, so that a process writing faster than it is read cannot hold the
        // wait past its deadline.
        constexpr size_t kReadLimit = 256 * 1024;
        if (p[0].revents) ReadPipe(outFd, OutputStream::Out, sink, kReadLimit);
        if (p[1].revents) ReadPipe(errFd, OutputStream::Err, sink, kReadLimit);
    }

    void AwaitEnd(int timeoutMs) {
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

    // Requires `io`. Reads what the pipe holds now, at most about `limit` bytes, and
    // closes it at its end.
    static void ReadPipe(int& fd, OutputStream stream, const OutputSink* sink, size_t limit) {
        char buf[16384];
        size_t total = 0;
        while (fd >= 0 && total < limit) {
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0) {
                total += static_cast<size_t>(n);
                if (sink && *sink) (*sink)(stream, std::string_view(buf, static_cast<size_t>(n)));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN) {
                return;
            } else {
                ClosePipe(fd);
            }
        }
    }

    // The process has ended: what it left in the pipes is read and the pipes close.
    // A descendant that keeps writing to them is not waited for beyond a bound.
    void FinishOutput(const OutputSink* sink) {
        std::lock_guard pipes(io);
        constexpr size_t kLeftoverLimit = 1 << 20;
        ReadPipe(outFd, OutputStream::Out, sink, kLeftoverLimit);
        ReadPipe(errFd, OutputStream::Err, sink, kLeftoverLimit);
        ClosePipe(outFd);
        ClosePipe(errFd);
    }

    // No deadline: until the process has ended.
    std::optional<int> WaitUntil(std::optional<std::chrono::steady_clock::time_point> deadline,
                                 const OutputSink* sink) {
        for (;;) {
            bool ended;
            {
                std::lock_guard lock(mutex);
                ended = TryReapLocked();
            }
            if (ended) {
                FinishOutput(sink);
                return status;
            }
            int timeoutMs = -1;
            if (deadline) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    *deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) return std::nullopt;
                timeoutMs = static_cast<int>(std::min<long long>(left.count(), 1 << 30));
            }
            AwaitExit(timeoutMs, sink);
        }
    }
};

Process::Process(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

std::unique_ptr<Process> Process::Start(const ProcessSpec& spec) {
    if (spec.argv.empty()) return nullptr;
    const std::string program = FindProgram(spec.argv[0]);
    if (program.empty()) return nullptr;

    // Output pipes: [0] the read end kept here, [1] the write end for the child.
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    auto closePipes = [&] {
        for (int* fd : {&outPipe[0], &outPipe[1], &errPipe[0], &errPipe[1]}) ClosePipe(*fd);
    };
    if (spec.captureOutput && (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)) {
        closePipes();
        return nullptr;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (spec.captureOutput) {
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    } else if (!spec.keepStdio) {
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
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (spec.ownGroup) {
        posix_spawnattr_setpgroup(&attr, 0);  // a group of its own, led by the child
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);

    std::vector<char*> argv;
    argv.reserve(spec.argv.size() + 1);
    for (const std::string& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // glibc reports a failed exec (and a failed chdir) as the result of posix_spawn.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ClosePipe(outPipe[1]);
    ClosePipe(errPipe[1]);
    if (rc != 0) {
        closePipes();
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->pid = pid;
    impl->ownGroup = spec.ownGroup;
    impl->pidfd = OpenPidFd(pid);
    for (int fd : {outPipe[0], errPipe[0]})
        if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    impl->outFd = outPipe[0];
    impl->errFd = errPipe[0];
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
    ClosePipe(m_impl->outFd);
    ClosePipe(m_impl->errFd);
}

int Process::Pid() const { return m_impl->pid; }

int Process::Wait() { return *m_impl->WaitUntil(std::nullopt, nullptr); }

int Process::Wait(const OutputSink& sink) { return *m_impl->WaitUntil(std::nullopt, &sink); }

std::optional<int> Process::WaitFor(std::chrono::milliseconds timeout) {
    return m_impl->WaitUntil(std::chrono::steady_clock::now() + timeout, nullptr);
}

std::optional<int> Process::WaitFor(std::chrono::milliseconds timeout, const OutputSink& sink) {
    return m_impl->WaitUntil(std::chrono::steady_clock::now() + timeout, &sink);
}

int Process::TermSignal() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->reaped ? m_impl->termSignal : 0;
}

bool Process::HasEnded() {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->TryReapLocked();
}

void Process::Kill() {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->TryReapLocked()) return;
    // The leader is unreaped, so the group id is still ours.
    kill(m_impl->ownGroup ? -m_impl->pid : m_impl->pid, SIGKILL);
}

long long Process::ProcessorTicks() {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->TryReapLocked()) return 0;
    const std::string self = std::to_string(m_impl->pid);
    long long ticks = 0, group = 0;
    if (!m_impl->ownGroup) return ReadStat(self, ticks, group) ? ticks : 0;
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    long long total = 0;
    while (const dirent* e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        if (ReadStat(e->d_name, ticks, group) && group == m_impl->pid) total += ticks;
    }
    closedir(proc);
    return total;
}

void Process::Detach() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->detached = true;
}

}  // namespace platform
