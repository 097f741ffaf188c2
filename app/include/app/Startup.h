#pragma once
// The program's sequence from start to exit, over injected platform and UI parts so
// that its order can be checked with fakes. Every path returns 0.
#include <functional>
#include <span>
#include <string_view>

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
    // `onActivate` on a listener thread. false: a running instance was asked to show
    // itself, and this process should end.
    virtual bool ClaimInstance(std::function<void()> onActivate) = 0;
    virtual void ConfigureLog() = 0;
    virtual std::span<const unsigned char> FindResource(std::string_view type, int id) = 0;
    // Stops listening for later starts (joins the listener).
    virtual void ReleaseInstance() = 0;
    virtual void DeleteLogProperties() = 0;
    virtual void ShutdownLog() = 0;
};

int RunApplication(StartupPlatform& platform, UiSystem& ui);

}  // namespace app
