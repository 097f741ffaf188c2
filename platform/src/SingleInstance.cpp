#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

namespace platform {
namespace {

constexpr char kRequest[] = "activate\n";
// "open N\n", then N times "<byte length>\n<path bytes>": an activation with files.
constexpr std::string_view kOpenRequest = "open ";
constexpr std::size_t kMaxFiles = 10000, kMaxPathBytes = 4096;
constexpr char kReply[] = "ok\n";
constexpr int kIoTimeoutMs = 5000;

// FNV-1a: a stable, readable-length name for any class and title.
uint64_t Hash(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A folder only this user can enter, or empty.
std::string RuntimeDir(const InstanceKey& key) {
    if (!key.runtimeDir.empty()) return key.runtimeDir;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') return xdg;
    const std::string dir = "/tmp/quillon-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    struct stat st{};
    // Another user could have made the folder first; then it is not ours to trust.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return dir;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

// Reads up to a newline (or `limit` bytes) within the time-out.
std::string ReadLine(int fd, size_t limit) {
    std::string line;
    char c;
    while (line.size() < limit && WaitReadable(fd, kIoTimeoutMs)) {
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) break;
        line += c;
        if (c == '\n') break;
    }
    return line;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadExactly(int fd, std::string& out, std::size_t size) {
    out.resize(size);
    std::size_t got = 0;
    while (got < size && WaitReadable(fd, kIoTimeoutMs)) {
        const ssize_t n = read(fd, out.data() + got, size - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return got == size;
}

// A count line ("12\n") within `limit`; nullopt when it is not one.
std::optional<std::size_t> ReadCount(int fd, std::size_t limit) {
    const std::string line = ReadLine(fd, 16);
    if (line.size() < 2 || line.back() != '\n') return std::nullopt;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
        n = n * 10 + std::size_t(line[i] - '0');
        if (n > limit) return std::nullopt;
    }
    return n;
}

// The request a client sent: true with its files, false when it is not one.
bool ReadRequest(int fd, std::vector<std::string>& files) {
    const std::string line = ReadLine(fd, 64);
    if (line == kRequest) return true;
    if (line.rfind(kOpenRequest, 0) != 0) return false;
    std::size_t count = 0;
    for (std::size_t i = kOpenRequest.size(); i + 1 < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9' || (count = count * 10 + std::size_t(line[i] - '0')) > kMaxFiles)
            return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto size = ReadCount(fd, kMaxPathBytes);
        std::string path;
        if (!size || !ReadExactly(fd, path, *size)) return false;
        files.push_back(std::move(path));
    }
    return true;
}

std::string EncodeRequest(const std::vector<std::string>& files) {
    if (files.empty()) return kRequest;
    std::string out = std::string(kOpenRequest) + std::to_string(files.size()) + "\n";
    for (const std::string& f : files) out += std::to_string(f.size()) + "\n" + f;
    return out;
}

// true when an instance listening on `path` took the request and answered.
bool RequestActivation(const std::string& path, const std::vector<std::string>& files) {
    sockaddr_un addr;
    if (!FillAddress(path, addr)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answered = false;
    const std::string request = EncodeRequest(files);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        WriteAll(fd, request.data(), request.size()))
        answered = ReadLine(fd, 16) == kReply;
    close(fd);
    return answered;
}

}  // namespace

std::string InstanceEndpointPath(const InstanceKey& key) {
    const std::string dir = RuntimeDir(key);
    if (dir.empty()) return {};
    char name[64];
    std::snprintf(name, sizeof name, "quillon-instance-%016llx.sock",
                  static_cast<unsigned long long>(Hash(key.windowClass + '\0' + key.title)));
    return (dir.back() == '/' ? dir : dir + "/") + name;
}

struct SingleInstance::Impl {
    std::string socketPath;
    int lockFd = -1;
    int listenFd = -1;
    int stopFd = -1;
    ActivationHandler onActivate;
    std::thread listener;

    ~Impl() {
        if (listener.joinable()) {
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t n = write(stopFd, &one, sizeof one);
            listener.join();
        }
        if (listenFd >= 0) {
            unlink(socketPath.c_str());
            close(listenFd);
        }
        if (stopFd >= 0) close(stopFd);
        // Closing the lock file releases the lock; the file itself stays, so that two
        // starts never lock different files of the same name.
        if (lockFd >= 0) close(lockFd);
    }

    void Serve() {
        for (;;) {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
            const int r = poll(fds, 2, -1);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0 || (fds[1].revents & POLLIN)) return;
            if (!(fds[0].revents & POLLIN)) continue;
            const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::vector<std::string> files;
            if (ReadRequest(client, files)) {
                if (onActivate) onActivate(std::move(files));
                WriteAll(client, kReply, sizeof kReply - 1);
            }
            close(client);
        }
    }
};

SingleInstance::SingleInstance(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::ClaimOrActivate(const InstanceKey& key,
                                                      ActivationHandler onActivate,
                                                      const std::vector<std::string>& files,
                                                      std::chrono::milliseconds patience) {
    Claim claim;
    const std::string path = InstanceEndpointPath(key);
    sockaddr_un addr;
    if (path.empty() || !FillAddress(path, addr)) return claim;

    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        auto impl = std::make_unique<Impl>();
        impl->socketPath = path;
        impl->lockFd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (impl->lockFd < 0) return claim;
        if (flock(impl->lockFd, LOCK_EX | LOCK_NB) == 0) {
            // The lock is ours, so any socket file left there belongs to a dead instance.
            unlink(path.c_str());
            impl->listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            impl->stopFd = eventfd(0, EFD_CLOEXEC);
            if (impl->listenFd < 0 || impl->stopFd < 0 ||
                bind(impl->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                listen(impl->listenFd, 8) != 0)
                return claim;
            impl->onActivate = std::move(onActivate);
            Impl* raw = impl.get();
            impl->listener = std::thread([raw] { raw->Serve(); });
            claim.outcome = Outcome::Primary;
            claim.instance.reset(new SingleInstance(std::move(impl)));
            return claim;
        }
        if (errno != EWOULDBLOCK) return claim;
        impl.reset();
        std::vector<std::string> sendable;
        for (const std::string& f : files)
            if (f.size() <= kMaxPathBytes && sendable.size() < kMaxFiles) sendable.push_back(f);
        if (RequestActivation(path, sendable)) {
            claim.outcome = Outcome::HandedOver;
            return claim;
        }
        // The owner is alive but not listening yet (or any more): try again for a while.
        if (std::chrono::steady_clock::now() >= deadline) {
            claim.outcome = Outcome::NoAnswer;
            return claim;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace platform
