#pragma once
// The program's sequence from start to exit, over injected platform and UI parts so
// that its order can be checked with fakes. Every path returns 0.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/UiSystem.h"

namespace app {

constexpr std::string_view kSkinResourceType = "DATA";
constexpr int kSkinResourceId = 130;
constexpr std::string_view kIconResourceType = "ICON";
constexpr int kIconResourceId = 129;

// The platform operations of the sequence, in the order they are used.
class StartupPlatform {
public:
    virtual ~StartupPlatform() = default;
    virtual void InitializeLog() = 0;
    // true: this process is the running instance, and each later start calls
    // `onActivate` on a listener thread with the files it was given. false: a running
    // instance was asked to show itself and take `files`, and this process should end.
    virtual bool ClaimInstance(std::function<void(std::vector<std::string>)> onActivate,
                               const std::vector<std::string>& files) = 0;
    virtual void ConfigureLog() = 0;
    virtual std::span<const unsigned char> FindResource(std::string_view type, int id) = 0;
    // Stops listening for later starts (joins the listener).
    virtual void ReleaseInstance() = 0;
    virtual void DeleteLogProperties() = 0;
    virtual void ShutdownLog() = 0;
};

// `files`: what the program was started with (absolute paths), opened in the window as
// if dropped on it, or handed to the running instance.
int RunApplication(StartupPlatform& platform, UiSystem& ui, const std::vector<std::string>& files = {});

// The files among a start's arguments, made absolute against `workingDir` (a running
// instance that takes them has a folder of its own).
std::vector<std::string> FilesFromArguments(int argc, char** argv, const std::string& workingDir);

}  // namespace app
