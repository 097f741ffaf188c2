#include "ui/Automation.h"
#include "ui/Builder.h"
#include "ui/ProgramDialogs.h"
#include "ui/SkinArchive.h"

namespace ui {

namespace {
// Used when the skin has no message box layout of its own.
constexpr const char* kBuiltinLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="380,200" caption="0,0,0,40" bkcolor="#FFFFFFFF" bordercolor="#FFD6D6D6" bordersize="1">
  <Font id="0" name="微软雅黑" size="14" default="true"/>
  <VerticalLayout>
    <HorizontalLayout height="40" inset="16,0,10,0">
      <Label name="msg_title" text="提示" textcolor="#FF333333"/>
      <Button name="closebtn" width="24" height="24" padding="0,8,0,0" text="×" tooltip="关闭" textcolor="#FF999999" hottextcolor="#FF333333"/>
    </HorizontalLayout>
    <Text name="msg_text" padding="24,10,24,10" textcolor="#FF333333"/>
    <HorizontalLayout height="60" inset="0,12,20,18" childpadding="12">
      <Control/>
      <Button name="btn_ok" text="确定" width="88" bkcolor="#FF347AEA" hotbkcolor="#FF4B8BF0" textcolor="#FFFFFFFF" borderround="4,4"/>
      <Button name="btn_cancel" text="取消" width="88" bkcolor="#FFF2F2F2" hotbkcolor="#FFE6E6E6" textcolor="#FF333333" bordercolor="#FFD6D6D6" bordersize="1" borderround="4,4"/>
    </HorizontalLayout>
  </VerticalLayout>
</Window>)";
}  // namespace

std::unique_ptr<Control> MessageBoxWnd::CreateRoot() {
    DialogBuilder builder;
    if (SkinArchive::Global().Contains(kMessageBoxSkin))
        if (auto root = builder.Create(kMessageBoxSkin, m_pm, nullptr, true)) return root;
    return builder.CreateFromString(kBuiltinLayout, m_pm, nullptr, true);
}

void MessageBoxWnd::InitWindow() {
    if (Control* t = FindControl("msg_text")) t->SetText(m_text);
    if (Control* t = FindControl("msg_title"); t && !GetTitle().empty()) t->SetText(GetTitle());
}

void MessageBoxWnd::Notify(Notification& msg) {
    if (msg.type != notify::kClick || !msg.sender) return;
    const std::string& name = msg.sender->GetName();
    if (name == "btn_ok") Close(kIdOk);
    else if (name == "btn_cancel" || name == "closebtn") Close(kIdCancel);
}

bool MessageBoxWnd::ResponseDefaultKeyEvent(Key k, unsigned modifiers) {
    if (k == Key::Escape) {
        Close(kIdCancel);
        return true;
    }
    if (k == Key::Enter && !GetPaintManager().GetFocus()) {
        Close(kIdOk);
        return true;
    }
    return Window::ResponseDefaultKeyEvent(k, modifiers);
}

int ShowMessageBox(Window* owner, const std::string& text, const std::string& title) {
    if (!Host::IsInstalled()) return kIdCancel;
    MessageBoxWnd box(text);
    if (!box.Create(owner, title, kStylePopup | kStyleCaption, 0, 0, 0, 380, 200)) return kIdCancel;
    box.CenterWindow();
    if (Automation* a = Automation::Current()) {
        MessageBoxAnswer answer = a->OnMessageBox(text);
        if (answer.kind != MessageBoxAnswer::Hold) {
            int code = answer.kind == MessageBoxAnswer::Ok ? kIdOk : kIdCancel;
            if (answer.delayMs <= 0) {
                box.Close(code);
            } else {
                // A one-shot timer; the box may have been closed by the script meanwhile.
                auto id = std::make_shared<int>(0);
                WindowRef ref = box.GetRef();
                *id = Host::Current().StartTimer(answer.delayMs, [id, ref, code] {
                    WindowRef target = ref;
                    int result = code;
                    Host::Current().StopTimer(*id);
                    if (Window* w = target.Get()) w->Close(result);
                });
            }
        }
    }
    return box.ShowModal() == kIdOk ? kIdOk : kIdCancel;
}

std::vector<std::string> ShowOpenFilesDialog(const OpenFilesRequest& r) {
    if (Automation* a = Automation::Current())
        if (auto scripted = a->OnOpenFiles(r)) return *scripted;
    if (!Host::IsInstalled()) return {};
    return Host::Current().GetDialogs().OpenFiles(r);
}

std::string ShowChooseFolderDialog(const ChooseFolderRequest& r) {
    if (Automation* a = Automation::Current())
        if (auto scripted = a->OnChooseFolder(r)) return *scripted;
    if (!Host::IsInstalled()) return {};
    return Host::Current().GetDialogs().ChooseFolder(r);
}

}  // namespace ui
