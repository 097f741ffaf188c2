#pragma once
// The seam through which a script (the scenario driver, or a test) watches the
// windows and answers the dialogs the program opens. Without an installed
// automation, real dialogs open.
#include <optional>
#include <string>
#include <vector>

#include "ui/Host.h"

namespace ui {

class Window;

struct MessageBoxAnswer {
    enum Kind { Ok, Cancel, Hold } kind = Cancel;  // Hold: left open for the script
    int delayMs = 0;                               // answered after this long
};

class Automation {
public:
    virtual ~Automation() = default;
    virtual void OnWindowCreated(Window* w) {}    // after InitWindow
    virtual void OnModalLoop(Window* w) {}        // a nested loop starts for w
    virtual void OnModalLoopEnded() {}            // the innermost nested loop has returned
    virtual void OnWindowDestroyed(Window* w) {}  // before OnFinalMessage
    // A message box shows `text`; the answer to give it.
    virtual MessageBoxAnswer OnMessageBox(const std::string& text) { return {}; }
    // nullopt: not scripted, the host's dialog opens.
    virtual std::optional<std::vector<std::string>> OnOpenFiles(const OpenFilesRequest& r) { return std::nullopt; }
    virtual std::optional<std::string> OnChooseFolder(const ChooseFolderRequest& r) { return std::nullopt; }

    static Automation* Current();
    static void Install(Automation* a);  // not owned; nullptr removes
};

}  // namespace ui
