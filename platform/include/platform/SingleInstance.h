#pragma once
// One running instance per user and window identity. The first start owns a local
// endpoint (an AF_UNIX socket in $XDG_RUNTIME_DIR, else a private folder under /tmp)
// named from the window class and title; a later start sends it an activation
// request, waits for the answer and leaves. A lock file held for the owner's life
// tells a live owner from a stale socket left by a crashed one.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct InstanceKey {
    std::string windowClass;
    std::string title;
    std::string runtimeDir;  // empty: $XDG_RUNTIME_DIR, else /tmp/quillon-<uid>
};

// Full path of the endpoint socket for `key` (the lock file adds ".lock").
std::string InstanceEndpointPath(const InstanceKey& key);

class SingleInstance {
public:
    // Runs on the listener thread for every activation request, with the files the
    // later start was given (absolute paths; none for a bare start); it should only
    // post the request to the UI thread. The requester gets its answer after it returns.
    using ActivationHandler = std::function<void(std::vector<std::string> files)>;

    enum class Outcome {
        Primary,     // this process is the instance; `instance` listens until destroyed
        HandedOver,  // a running instance took the activation request
        NoAnswer,    // an instance is alive but did not answer in time
        Unguarded,   // no endpoint could be set up; run without the guard
    };
    struct Claim {
        Outcome outcome = Outcome::Unguarded;
        std::unique_ptr<SingleInstance> instance;
    };

    // `files` go to the running instance when there is one.
    static Claim ClaimOrActivate(const InstanceKey& key, ActivationHandler onActivate,
                                 const std::vector<std::string>& files = {},
                                 std::chrono::milliseconds patience = std::chrono::seconds(3));

    // Stops listening, joins the listener thread and removes the socket.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    struct Impl;
    explicit SingleInstance(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
