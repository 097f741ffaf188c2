#pragma once
// The about window: logo, name and version, closed by its close button. It deletes
// itself when its window has gone.
#include "ui/Window.h"

class CAboutDlg : public ui::Window {
public:
    std::string GetWindowClassName() const override { return "AboutUs"; }
    std::string GetSkinFile() override { return "about.xml"; }
    // "closebtn" closes with result 1; nothing else reacts.
    void Notify(ui::Notification& msg) override;
    // Escape closes as "closebtn" does.
    bool ResponseDefaultKeyEvent(ui::Key k, unsigned modifiers) override;
    void OnFinalMessage() override;
};

// Opens a new about window modally over `owner`; returns when it has closed.
void ShowAboutDialog(ui::Window* owner);

// Shows `dlg` (made with new; it frees itself, also when its window cannot be made)
// modally over `owner`; returns the window's result, -1 when it could not be shown.
int RunAboutDialog(CAboutDlg* dlg, ui::Window* owner);
