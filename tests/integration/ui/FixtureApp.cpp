#include "FixtureApp.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "ui/Builder.h"
#include "ui/Button.h"
#include "ui/GifAnim.h"
#include "ui/List.h"
#include "ui/Menu.h"
#include "ui/ProgramDialogs.h"
#include "ui/Progress.h"
#include "ui/Scenario.h"
#include "ui/SkinArchive.h"
#include "ui/Window.h"

namespace fixture {

namespace {

constexpr unsigned kMsgMenuClick = ui::kMsgUser + 1;
constexpr unsigned kMsgWorkerDone = ui::kMsgUser + 2;

class AboutWnd : public ui::Window {
public:
    std::string GetWindowClassName() const override { return "AboutUs"; }
    std::string GetSkinFile() override { return "about.xml"; }
    void Notify(ui::Notification& msg) override {
        if (msg.type == "click" && msg.sender->GetName() == "btn_about_ok") Close(1);
        else ui::Window::Notify(msg);
    }
    void OnFinalMessage() override { delete this; }
};

class FixtureWnd : public ui::Window {
public:
    ~FixtureWnd() override { StopWorker(); }
    std::string GetWindowClassName() const override { return "FixtureWnd"; }
    std::string GetSkinFile() override { return "main.xml"; }
    std::unique_ptr<ui::Control> CreateControl(std::string_view cls) override {
        if (cls == "ButtonEx") return std::make_unique<ui::Button>();
        return nullptr;
    }
    void InitWindow() override {
        m_list = static_cast<ui::List*>(FindControl("list_files")->GetInterface("List"));
        ui::SetScenarioIdleProbe([this] { return !m_worker.joinable(); });
    }

    void Notify(ui::Notification& msg) override {
        if (msg.type != "click") return;
        const std::string& name = msg.sender->GetName();
        if (name == "btn_add") {
            ui::OpenFilesRequest req;
            req.title = "打开";
            req.patterns = {"*.dwg", "*.dxf"};
            for (auto& p : ui::ShowOpenFilesDialog(req)) AddRow(p);
        } else if (name == "btn_folder") {
            std::string folder = ui::ShowChooseFolderDialog({});
            if (!folder.empty()) FindControl("outpath")->SetText(folder);
        } else if (name == "btn_ask") {
            int r = ui::ShowMessageBox(this, "继续吗？");
            FindControl("answer")->SetText(r == ui::kIdOk ? "ok" : "cancel");
        } else if (name == "btn_about") {
            auto* about = new AboutWnd;
            about->Create(this, "关于我们", ui::kStylePopup | ui::kStyleVisible, 0, 0, 0, 350, 320);
            about->CenterWindow();
            about->ShowModal();
        } else if (name == "btn_menu") {
            ui::WindowRef self = GetRef();
            ui::MenuWnd::Show(this, "menu.xml", {msg.sender->GetPos().left, 40}, [self](const std::string& item) {
                ui::Message m;
                m.id = kMsgMenuClick;
                m.text = item;
                self.PostMessage(std::move(m));
            });
        } else if (name == "btn_run") {
            StartWorker();
        } else if (name == "btn_Removefile") {
            m_list->Remove(msg.sender->GetParent()->GetParent());
            for (int i = 0; i < m_list->GetCount(); ++i)
                m_list->GetItemAt(i)->FindSubControl("id")->SetText(std::to_string(i + 1));
        } else if (name == "closebtn") {
            RequestQuit();
        }
    }

    std::int64_t HandleMessage(const ui::Message& msg) override {
        if (msg.id == ui::kMsgClose) {
            RequestQuit();
            return 0;
        }
        if (msg.id == ui::kMsgDropFiles)
            for (auto& p : msg.paths) AddRow(p);
        return ui::Window::HandleMessage(msg);
    }

    std::int64_t HandleCustomMessage(const ui::Message& msg, bool& handled) override {
        if (msg.id == kMsgMenuClick) FindControl("menu_choice")->SetText(msg.text);
        if (msg.id == kMsgWorkerDone) {
            StopWorker();
            FindControl("state")->SetText("done");
            FindControl("gif_busy")->SetVisible(false);
            FindControl("btn_run")->SetVisible(true);
        }
        return 0;
    }

private:
    void AddRow(const std::string& path) {
        ui::DialogBuilder b;
        ui::Control* row = m_list->Add(b.Create("listitem.xml", m_pm, [this](std::string_view c) { return CreateControl(c); }));
        if (!row) return;
        row->FindSubControl("id")->SetText(std::to_string(m_list->GetCount()));
        ui::Control* name = row->FindSubControl("filename");
        name->SetText(path.substr(path.find_last_of('/') + 1));
        name->SetUserData(path);
    }

    void RequestQuit() {
        if (ui::ShowMessageBox(this, "您确定退出吗？") != ui::kIdOk) return;
        ShowWindow(false);
        StopWorker();
        Close(0);
    }

    // Advances every row's bar from a thread, posting each step.
    void StartWorker() {
        if (m_worker.joinable()) return;
        std::vector<ui::ControlRef> bars, texts;
        for (int i = 0; i < m_list->GetCount(); ++i) {
            bars.push_back(m_list->GetItemAt(i)->FindSubControl("progress")->GetRef());
            texts.push_back(m_list->GetItemAt(i)->FindSubControl("ProgressValue")->GetRef());
        }
        FindControl("btn_run")->SetVisible(false);
        FindControl("gif_busy")->SetVisible(true);
        FindControl("state")->SetText("running");
        m_stop = false;
        m_worker = std::thread([this, bars, texts, self = GetRef()] {
            for (int v = 10; v <= 100 && !m_stop; v += 10) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ui::Host::Current().Post([bars, texts, v] {
                    for (size_t i = 0; i < bars.size(); ++i) {
                        if (auto* p = static_cast<ui::Progress*>(bars[i].Get() ? bars[i].Get()->GetInterface("Progress") : nullptr))
                            p->SetValue(v);
                        if (ui::Control* t = texts[i].Get()) t->SetText(std::to_string(v) + "%");
                    }
                });
            }
            self.PostMessage(kMsgWorkerDone);
        });
    }
    void StopWorker() {
        m_stop = true;
        if (m_worker.joinable()) m_worker.join();
    }

    ui::List* m_list = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
};

}  // namespace

int RunFixtureApp(const std::string& skinDir, const std::function<void(ui::Window*)>& beforeLoop) {
    std::map<std::string, std::vector<std::uint8_t>> entries;
    for (auto& e : std::filesystem::directory_iterator(skinDir)) {
        std::ifstream f(e.path(), std::ios::binary);
        entries[e.path().filename().string()] = {std::istreambuf_iterator<char>(f), {}};
    }
    auto zip = ui::SkinArchive::Pack(entries);
    ui::SkinArchive::SetResourceZip(zip.data(), zip.size());
    auto* wnd = new FixtureWnd;
    if (!wnd->Create(nullptr, "Fixture", ui::kStyleVisible, ui::kExStyleAcceptFiles, 0, 0, 900, 590)) {
        delete wnd;
        return ui::ScenarioExitCode(2);
    }
    wnd->CenterWindow();
    if (beforeLoop) beforeLoop(wnd);
    wnd->ShowModal();
    delete wnd;
    ui::SetScenarioIdleProbe(nullptr);
    return ui::ScenarioExitCode(0);
}

}  // namespace fixture
