#pragma once
// The program's own dialogs: the skinned modal message box, and the system
// file and folder dialogs (through Host::GetDialogs, or a script's answers).
#include <string>
#include <vector>

#include "ui/Host.h"
#include "ui/Window.h"

namespace ui {

// Layout of the message box in the skin archive. Controls: "msg_text" (the
// text), "btn_ok" ("确定", result 1), "btn_cancel" ("取消", result 2),
// "closebtn" (result 2). A built-in layout is used when the archive lacks it.
inline constexpr const char* kMessageBoxSkin = "msgbox.xml";

class MessageBoxWnd : public Window {
public:
    explicit MessageBoxWnd(std::string text) : m_text(std::move(text)) {}
    std::string GetWindowClassName() const override { return "QuillonMsgBox"; }
    std::string GetSkinFile() override { return kMessageBoxSkin; }
    void InitWindow() override;
    void Notify(Notification& msg) override;
    const std::string& GetText() const { return m_text; }

protected:
    bool ResponseDefaultKeyEvent(Key k, unsigned modifiers) override;
    std::unique_ptr<Control> CreateRoot() override;

private:
    std::string m_text;
};

// Shows `text` modally over `owner` (may be null); blocks until answered.
// kIdOk (1) for "确定", kIdCancel (2) for "取消" or closing.
int ShowMessageBox(Window* owner, const std::string& text, const std::string& title = "提示");

// Chosen paths, empty when cancelled.
std::vector<std::string> ShowOpenFilesDialog(const OpenFilesRequest& r);
// Chosen folder, empty when cancelled.
std::string ShowChooseFolderDialog(const ChooseFolderRequest& r);

}  // namespace ui
