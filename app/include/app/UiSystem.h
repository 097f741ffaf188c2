#pragma once
// The user-interface layer as the start-up routine sees it. CreateUiSystem() is
// defined beside the main window; everything else about windows stays there.
#include <memory>
#include <span>

#include "app/AppWindow.h"

namespace app {

// The main window's creation values.
struct MainWindowParams {
    const char* windowClass = "QuillonWnd";
    const char* title = "Quillon";
    int x = 0;
    int y = 0;
    int width = 900;
    int height = 590;
    bool acceptsFiles = true;
};

class UiSystem {
public:
    virtual ~UiSystem() = default;
    // Brings up the UI host; false ends the program silently.
    virtual bool Initialize() = 0;
    // The skin archive; the bytes stay valid for the whole run.
    virtual void SetResourceZip(std::span<const unsigned char> zip) = 0;
    // Creates the main window object and its window (the skin is read now); nullptr
    // when that fails.
    virtual std::unique_ptr<AppWindow> CreateMainWindow(const MainWindowParams& params) = 0;
    // Releases what the UI layer loaded from the skin.
    virtual void ReleaseResources() = 0;
    virtual void Uninitialize() = 0;
};

std::unique_ptr<UiSystem> CreateUiSystem(int argc, char** argv);

}  // namespace app
