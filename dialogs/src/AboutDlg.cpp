#include "dialogs/AboutDlg.h"

#include "dialogs/WindowStyles.h"

void CAboutDlg::Notify(ui::Notification& msg) {
    if (msg.type == ui::notify::kClick && msg.sender && msg.sender->GetName() == "closebtn") Close(1);
}

bool CAboutDlg::ResponseDefaultKeyEvent(ui::Key k, unsigned modifiers) {
    if (k != ui::Key::Escape) return ui::Window::ResponseDefaultKeyEvent(k, modifiers);
    Close(1);
    return true;
}

void CAboutDlg::OnFinalMessage() { delete this; }

int RunAboutDialog(CAboutDlg* dlg, ui::Window* owner) {
    if (!dlg->Create(owner, "关于我们", dialogs::kModalDialogStyle, 0, 0, 0, 350, 320)) {
        delete dlg;
        return -1;
    }
    dlg->CenterWindow();
    return dlg->ShowModal();
}

void ShowAboutDialog(ui::Window* owner) { RunAboutDialog(new CAboutDlg(), owner); }
