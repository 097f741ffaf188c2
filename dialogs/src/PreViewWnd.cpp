#include "dialogs/PreViewWnd.h"

#include "dialogs/WindowStyles.h"
#include "platform/Log.h"
#include "platform/Paths.h"

CPreViewWnd::CPreViewWnd(std::string file, std::string viewerProgram)
    : m_strFile(std::move(file)), m_strViewer(std::move(viewerProgram)) {
    if (m_strViewer.empty()) m_strViewer = platform::GetModuleDir() + "Tools/PreViewer.exe";
}

CPreViewWnd::~CPreViewWnd() {
    if (m_viewerHost) m_viewerHost->Stop();
}

std::vector<std::string> CPreViewWnd::ViewerArgv() const { return {m_strViewer, m_strFile}; }

void CPreViewWnd::InitWindow() {
    if (m_strFile.empty()) return;  // nothing to show: only the waiting animation
    QLOG_INFO("preview " + m_strFile);
    m_viewerHost = std::make_unique<dialogs::ViewerHost>(ViewerArgv(), GetRef());
    m_viewerHost->Start();
}

void CPreViewWnd::Notify(ui::Notification& msg) {
    if (msg.type == ui::notify::kClick && msg.sender && msg.sender->GetName() == "closebtn") {
        Close(2);
        return;
    }
    ui::Window::Notify(msg);
}

bool CPreViewWnd::ResponseDefaultKeyEvent(ui::Key k, unsigned modifiers) {
    if (k != ui::Key::Escape) return ui::Window::ResponseDefaultKeyEvent(k, modifiers);
    Close(2);
    return true;
}

std::int64_t CPreViewWnd::HandleCustomMessage(const ui::Message& msg, bool& handled) {
    if (msg.id != dialogs::kMsgViewerWindowFound) return 0;
    handled = true;
    TakeInViewer(static_cast<std::uintptr_t>(msg.wParam));
    return 0;
}

ui::Rect CPreViewWnd::ViewerArea(ui::Size client) { return {2, 31, client.cx - 2, client.cy - 2}; }

void CPreViewWnd::TakeInViewer(std::uintptr_t viewerWindow) {
    if (m_embeddedViewer || !GetNative()) return;
    const ui::Rect area = ViewerArea(m_pm.GetClientSize());
    if (!ui::Host::Current().EmbedForeignWindow(GetNative(), viewerWindow, area)) return;
    m_embeddedViewer = viewerWindow;
    m_rcViewer = area;
    m_pm.Invalidate();
}

void CPreViewWnd::OnFinalMessage() {
    // The viewer was started for this preview alone: it ends with it.
    if (m_viewerHost) m_viewerHost->Stop();
    delete this;
}

int RunPreview(CPreViewWnd* wnd, ui::Window* owner) {
    if (!wnd->Create(owner, "预览对话框", dialogs::kModalDialogStyle, 0, 0, 0, 720, 530)) {
        delete wnd;
        return -1;
    }
    wnd->CenterWindow();
    return wnd->ShowModal();
}

void StartPreview(const std::string& file, ui::Window* owner) { RunPreview(new CPreViewWnd(file), owner); }

void StopAllPreviews() { dialogs::StopAllViewerHosts(); }
