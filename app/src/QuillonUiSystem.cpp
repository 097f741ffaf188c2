// The UI layer as the start-up routine uses it: the Qt host (or, for scripted runs
// without a display, the headless host), the skin archive and the main window.
#include <cstdlib>
#include <string_view>

#include "app/UiSystem.h"
#include "mainwnd/MainFrameWnd.h"
#include "ui/HeadlessHost.h"
#include "ui/Host.h"
#include "ui/SkinArchive.h"
#include "ui/qt/QtHost.h"

namespace app {
namespace {

class MainWindow final : public AppWindow {
public:
    explicit MainWindow(std::unique_ptr<CMainFrameWnd> wnd) : m_wnd(std::move(wnd)) {}

    void SetIcon(std::span<const unsigned char> png) override {
        m_wnd->SetIcon(std::vector<std::uint8_t>(png.begin(), png.end()));
    }
    void CenterWindow() override { m_wnd->CenterWindow(); }
    void ShowModal() override { m_wnd->ShowModal(); }
    bool IsMinimized() const override {
        return m_wnd->GetNative() && m_wnd->GetNative()->IsMinimized();
    }
    void Restore() override { m_wnd->ShowWindow(ui::ShowCommand::Restore); }
    void ShowNormal() override { m_wnd->ShowWindow(ui::ShowCommand::ShowNormal); }
    void OpenFiles(const std::vector<std::string>& files) override { m_wnd->OpenFromOutside(files); }
    void PostToUiThread(std::function<void()> task) override {
        ui::Host::Current().Post([ref = m_wnd->GetRef(), task = std::move(task)] {
            if (ref.IsAlive()) task();
        });
    }

private:
    std::unique_ptr<CMainFrameWnd> m_wnd;
};

class QuillonUiSystem final : public UiSystem {
public:
    QuillonUiSystem(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

    bool Initialize() override {
        const char* host = std::getenv("QUILLON_HOST");
        if (host && std::string_view(host) == "headless") {
            ui::Host::Install(std::make_unique<ui::HeadlessHost>(ui::HeadlessHost::Clock::Real));
        } else {
            ui::Host::Install(std::make_unique<ui::qt::QtHost>(m_argc, m_argv));
        }
        return true;
    }

    void SetResourceZip(std::span<const unsigned char> zip) override {
        ui::SkinArchive::SetResourceZip(zip.data(), zip.size());
    }

    std::unique_ptr<AppWindow> CreateMainWindow(const MainWindowParams& p) override {
        auto wnd = std::make_unique<CMainFrameWnd>();
        const unsigned style = ui::kStyleVisible | ui::kStyleOverlappedWindow;
        const unsigned exStyle = p.acceptsFiles ? ui::kExStyleAcceptFiles : 0;
        if (!wnd->Create(nullptr, p.title, style, exStyle, p.x, p.y, p.width, p.height)) return nullptr;
        return std::make_unique<MainWindow>(std::move(wnd));
    }

    void ReleaseResources() override { ui::SkinArchive::SetResourceZip(nullptr, 0); }
    void Uninitialize() override { ui::Host::Install(nullptr); }

private:
    int m_argc;
    char** m_argv;
};

}  // namespace

std::unique_ptr<UiSystem> CreateUiSystem(int argc, char** argv) {
    return std::make_unique<QuillonUiSystem>(argc, argv);
}

}  // namespace app
