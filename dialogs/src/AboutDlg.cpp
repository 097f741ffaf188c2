#include "dialogs/AboutDlg.h"

void CAboutDlg::Notify(ui::Notification& msg) {
    if (msg.type == ui::notify::kClick && msg.sender && msg.sender->GetName() == "closebtn") Close(1);
}

void CAboutDlg::OnFinalMessage() { delete this; }

void ShowAboutDialog(ui::Window* owner) {
    auto* dlg = new CAboutDlg();
    constexpr unsigned kStyle = ui::kStylePopup | ui::kStyleVisible | ui::kStyleClipSiblings |
                                ui::kStyleClipChildren | ui::kStyleCaption | ui::kStyleSysMenu;
    if (!dlg->Create(owner, "关于我们", kStyle, 0, 0, 0, 350, 320)) {
        delete dlg;
        return;
    }
    dlg->CenterWindow();
    dlg->ShowModal();
}
