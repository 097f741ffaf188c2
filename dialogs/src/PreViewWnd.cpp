#include "dialogs/PreViewWnd.h"

void CPreViewWnd::Notify(ui::Notification& msg) {
    if (msg.type == ui::notify::kClick && msg.sender && msg.sender->GetName() == "closebtn") {
        Close(2);
        return;
    }
    ui::Window::Notify(msg);
}

void CPreViewWnd::OnFinalMessage() { delete this; }

void StartPreview(const std::string& file, ui::Window* owner) {
    auto* wnd = new CPreViewWnd(file);
    constexpr unsigned kStyle = ui::kStylePopup | ui::kStyleVisible | ui::kStyleClipSiblings |
                                ui::kStyleClipChildren | ui::kStyleCaption | ui::kStyleSysMenu;
    if (!wnd->Create(owner, "预览对话框", kStyle, 0, 0, 0, 720, 530)) {
        delete wnd;
        return;
    }
    wnd->CenterWindow();
    wnd->ShowModal();
}
