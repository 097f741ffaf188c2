#include "ui/Scenario.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "AutomationHooks.h"
#include "Internal.h"
#include "ScenarioDump.h"
#include "ScenarioScript.h"
#include "ui/Automation.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/Window.h"

namespace ui {

namespace {

std::function<bool()>& IdleProbe() {
    static std::function<bool()> probe;
    return probe;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::optional<int> ToInt(const std::string& s) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        if (used != s.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Runs `fn` once after `ms` on the UI thread. The callable is kept alive by a
// local copy: stopping the timer from its own tick may destroy the tick.
void After(int ms, std::function<void()> fn) {
    auto id = std::make_shared<int>(0);
    auto keep = std::make_shared<std::function<void()>>(std::move(fn));
    *id = Host::Current().StartTimer(std::max(1, ms), [id, keep] {
        auto f = keep;
        Host::Current().StopTimer(*id);
        (*f)();
    });
}

struct Target {
    Control* control = nullptr;
    Window* window = nullptr;
    std::string error;
};

class ScenarioDriver : public Automation {
public:
    ScenarioDriver(std::vector<ScriptLine> lines, std::ostream* out, Window* main)
        : m_lines(std::move(lines)), m_out(out ? out : &std::cout), m_main(main ? main->GetRef() : WindowRef()) {}

    void Start() {
        m_previous = Automation::Current();
        Automation::Install(this);
        ScheduleNext();
    }

    bool Finished() const { return m_finished; }
    int ExitCode() const { return m_failed == 0 ? 0 : 1; }

    ~ScenarioDriver() override {
        if (Automation::Current() == this) Automation::Install(m_previous);
    }

    // --- Automation
    void OnModalLoop(Window* w) override {
        m_loops.push_back(w->GetRef());
        if (m_autoModal) {
            m_autoModal = false;  // the box answers itself; the command goes on afterwards
            return;
        }
        // The running action is blocked under this loop: go on inside it.
        if (!m_actions.empty() && !*m_actions.back()) {
            *m_actions.back() = true;
            ScheduleNext();
        }
    }

    void OnModalLoopEnded() override {
        if (!m_loops.empty()) m_loops.pop_back();
        if (m_stepAfterUnwind) {
            m_stepAfterUnwind = false;
            ScheduleNext();
        }
    }

    void OnWindowDestroyed(Window* w) override {
        if (m_finished || w != m_main.Get()) return;
        // The program is ending: what was not run cannot pass.
        while (m_next < m_lines.size()) Fail(m_lines[m_next++], "not run: the main window has closed");
        Finish(false);
    }

    MessageBoxAnswer OnMessageBox(const std::string& text) override {
        m_messages.push_back(text);
        if (m_finished) return {};  // cancelled at once
        if (m_answers.empty()) {
            Line("note: message box " + Quote(text) + " had no queued answer: answered 取消");
            m_autoModal = true;
            return {};
        }
        MessageBoxAnswer a = m_answers.front();
        m_answers.pop_front();
        m_autoModal = a.kind != MessageBoxAnswer::Hold && a.delayMs <= 0;
        return a;
    }

    std::optional<std::vector<std::string>> OnOpenFiles(const OpenFilesRequest&) override {
        if (m_files.empty() || m_finished) {
            if (!m_finished) Line("note: open-files dialog had no queued answer: cancelled");
            return std::vector<std::string>{};
        }
        auto v = std::move(m_files.front());
        m_files.pop_front();
        return v;
    }

    std::optional<std::string> OnChooseFolder(const ChooseFolderRequest&) override {
        if (m_folders.empty() || m_finished) {
            if (!m_finished) Line("note: folder dialog had no queued answer: cancelled");
            return std::string();
        }
        auto v = std::move(m_folders.front());
        m_folders.pop_front();
        return v;
    }

private:
    void Line(const std::string& s) { *m_out << s << std::endl; }
    void Ok(const ScriptLine& l, const std::string& extra = {}) {
        ++m_passed;
        Line("ok: " + l.text + extra);
    }
    void Fail(const ScriptLine& l, const std::string& why) {
        ++m_failed;
        Line("FAIL: " + l.text + ": " + why);
    }

    void ScheduleNext() {
        Host::Current().Post(Guarded([this] { Step(); }));
    }

    // Tasks and timers may outlive the driver (a test resets it): they check
    // that it still exists before touching it.
    std::function<void()> Guarded(std::function<void()> fn) const {
        return [alive = std::weak_ptr<char>(m_alive), fn = std::move(fn)] {
            if (!alive.expired()) fn();
        };
    }

    void Finish(bool closeWindows) {
        if (m_finished) return;
        m_finished = true;
        Line("scenario: " + std::to_string(m_passed) + " passed, " + std::to_string(m_failed) + " failed");
        // Still installed: boxes and dialogs of the closing program are
        // cancelled instead of waiting for a user who is not there.
        // The script is over: close what is open, topmost first, so that every
        // nested loop unwinds and the main loop ends.
        if (closeWindows)
            for (Window* w : Window::OpenWindows()) w->Close(kIdCancel);
    }

    void Step() {
        if (m_finished) return;
        // The window of the innermost loop has gone but its loop has not
        // returned yet (hosts may run queued tasks first): the next command
        // belongs after the code that opened it has gone on.
        if (!m_loops.empty() && !m_loops.back().IsAlive()) {
            m_stepAfterUnwind = true;
            return;
        }
        if (m_next >= m_lines.size()) return Finish(true);
        const ScriptLine& l = m_lines[m_next++];
        if (!l.error.empty()) {
            Fail(l, l.error);
            return ScheduleNext();
        }
        Execute(l);
    }

    // --- looking up controls

    Target Resolve(const std::string& spec) {
        Target t;
        size_t slash = spec.find('/');
        if (slash != std::string::npos) {
            size_t slash2 = spec.find('/', slash + 1);
            if (slash2 == std::string::npos) {
                t.error = "target " + Quote(spec) + " is not LIST/ROW/NAME";
                return t;
            }
            std::string listName = spec.substr(0, slash), row = spec.substr(slash + 1, slash2 - slash - 1),
                        name = spec.substr(slash2 + 1);
            Target list = Resolve(listName);
            if (!list.control) return list;
            auto index = ToInt(row);
            if (!index || *index < 0) {
                t.error = "row " + Quote(row) + " is not a number";
                return t;
            }
            Control* r = list.control->GetItemAt(*index);
            if (!r) {
                t.error = listName + " has no row " + row + " (" + std::to_string(list.control->GetCount()) + " rows)";
                return t;
            }
            Control* c = r->FindSubControl(name);
            if (!c) {
                t.error = "row " + row + " of " + listName + " has no control " + Quote(name);
                return t;
            }
            t.control = c;
            t.window = list.window;
            return t;
        }
        // Topmost window first; a visible control wins over hidden namesakes.
        Target hidden;
        for (Window* w : Window::OpenWindows()) {
            Control* root = w->GetPaintManager().GetRoot();
            if (!root) continue;
            Control* visible = nullptr;
            Control* any = nullptr;
            root->Visit([&](Control* c) {
                if (c->GetName() != spec) return true;
                if (!any) any = c;
                if (c->IsVisible()) {
                    visible = c;
                    return false;
                }
                return true;
            });
            if (visible) return {visible, w, {}};
            if (any && !hidden.control) hidden = {any, w, {}};
        }
        if (hidden.control) return hidden;
        t.error = "no control " + Quote(spec);
        return t;
    }

    // Checks that the mouse can reach `t` and returns the point to use.
    std::optional<Point> Reach(Target& t, std::string& why) {
        Control* c = t.control;
        NativeWindow* nw = t.window->GetNative();
        if (!nw || !nw->IsVisible()) return why = "its window is hidden", std::nullopt;
        if (!t.window->IsWindowEnabled()) return why = "its window is disabled (a modal window is open)", std::nullopt;
        if (!c->IsVisible()) return why = "it is hidden", std::nullopt;
        if (!c->IsEffectivelyEnabled()) return why = "it is disabled", std::nullopt;
        PaintManager& pm = t.window->GetPaintManager();
        pm.LayoutIfNeeded();
        // A user scrolls a list row into view first.
        for (Control* x = c; x; x = x->GetParent()) {
            if (auto* item = static_cast<ListItem*>(x->GetInterface(iface::kListItem)))
                if (auto* list = dynamic_cast<List*>(item->GetOwner())) {
                    list->EnsureVisible(item->GetIndex());
                    pm.LayoutIfNeeded();
                    break;
                }
        }
        pm.EnsureLayoutOf(c);
        Rect r = c->GetPos();
        Size client = pm.GetClientSize();
        if (r.IsEmpty()) return why = "it has no area", std::nullopt;
        Point p = Centre(r);
        if (p.x < 0 || p.y < 0 || p.x >= client.cx || p.y >= client.cy) return why = "it lies outside its window", std::nullopt;
        Control* hit = pm.FindControl(p);
        if (hit != c && !c->IsAncestorOf(hit)) {
            why = "covered at its centre by " + (hit ? Quote(hit->GetName()) + " (" + std::string(hit->GetClass()) + ")" : "nothing");
            return std::nullopt;
        }
        return p;
    }

    // --- commands

    using Words = std::vector<std::string>;

    void Execute(const ScriptLine& l) {
        const Words& w = l.words;
        const std::string& cmd = w[0];
        auto argc = w.size() - 1;
        auto usage = [&](const char* u) {
            Fail(l, std::string("usage: ") + u);
            ScheduleNext();
        };
        if (cmd == "click" || cmd == "dblclick" || cmd == "hover" || cmd == "leave") {
            if (argc != 1) return usage("click|dblclick|hover|leave TARGET");
            return Mouse(l, cmd, w[1]);
        }
        if (cmd == "select") {
            if (argc != 2) return usage("select TARGET INDEX");
            return Select(l, w[1], w[2]);
        }
        if (cmd == "type") {
            if (argc != 2) return usage("type TARGET TEXT");
            return Type(l, w[1], w[2]);
        }
        if (cmd == "drop") {
            if (argc < 1) return usage("drop PATH...");
            return Drop(l, Words(w.begin() + 1, w.end()));
        }
        if (cmd == "next-files") {
            m_files.emplace_back(w.begin() + 1, w.end());
            Ok(l);
            return ScheduleNext();
        }
        if (cmd == "next-folder") {
            if (argc > 1) return usage("next-folder [PATH]");
            m_folders.push_back(argc ? w[1] : std::string());
            Ok(l);
            return ScheduleNext();
        }
        if (cmd == "next-answer") {
            if (argc < 1 || argc > 2) return usage("next-answer ok|cancel|hold [DELAY_MS]");
            MessageBoxAnswer a;
            if (w[1] == "ok") a.kind = MessageBoxAnswer::Ok;
            else if (w[1] == "cancel") a.kind = MessageBoxAnswer::Cancel;
            else if (w[1] == "hold") a.kind = MessageBoxAnswer::Hold;
            else return usage("next-answer ok|cancel|hold [DELAY_MS]");
            if (argc == 2) {
                auto d = ToInt(w[2]);
                if (!d || *d < 0) return usage("next-answer ok|cancel|hold [DELAY_MS]");
                a.delayMs = *d;
            }
            m_answers.push_back(a);
            Ok(l);
            return ScheduleNext();
        }
        if (cmd == "expect") {
            if (argc != 3) return usage("expect TARGET PROPERTY VALUE");
            std::string got, why;
            if (Check(w[1], w[2], w[3], got, why)) Ok(l);
            else Fail(l, why);
            return ScheduleNext();
        }
        if (cmd == "wait-for") {
            if (argc != 3 && argc != 4) return usage("wait-for TARGET PROPERTY VALUE [TIMEOUT_MS]");
            int timeout = 5000;
            if (argc == 4) {
                auto t = ToInt(w[4]);
                if (!t || *t < 0) return usage("wait-for TARGET PROPERTY VALUE [TIMEOUT_MS]");
                timeout = *t;
            }
            auto lineCopy = l;
            return Poll(timeout, [this, lineCopy](bool last) {
                std::string got, why;
                if (Check(lineCopy.words[1], lineCopy.words[2], lineCopy.words[3], got, why)) return true;
                if (last) Fail(lineCopy, "timed out: " + why);
                return false;
            }, [this, lineCopy] { Ok(lineCopy); });
        }
        if (cmd == "messages") {
            for (auto& m : m_messages) Line("message: " + m);
            Ok(l, " (" + std::to_string(m_messages.size()) + ")");
            m_messages.clear();
            return ScheduleNext();
        }
        if (cmd == "expect-messages") {
            Words want(w.begin() + 1, w.end());
            if (want == m_messages) {
                Ok(l);
            } else {
                std::string got;
                for (auto& m : m_messages) got += (got.empty() ? "" : ", ") + Quote(m);
                Fail(l, "message boxes shown: [" + got + "]");
            }
            m_messages.clear();
            return ScheduleNext();
        }
        if (cmd == "sleep") {
            auto ms = argc == 1 ? ToInt(w[1]) : std::nullopt;
            if (!ms || *ms < 0) return usage("sleep MS");
            auto lineCopy = l;
            After(*ms, Guarded([this, lineCopy] {
                if (m_finished) return;
                Ok(lineCopy);
                ScheduleNext();
            }));
            return;
        }
        if (cmd == "wait-idle") {
            int timeout = 30000;
            if (argc == 1) {
                auto t = ToInt(w[1]);
                if (!t || *t < 0) return usage("wait-idle [TIMEOUT_MS]");
                timeout = *t;
            } else if (argc > 1) {
                return usage("wait-idle [TIMEOUT_MS]");
            }
            auto lineCopy = l;
            return Poll(timeout, [this, lineCopy](bool last) {
                bool appIdle = !IdleProbe() || IdleProbe()();
                bool idle = appIdle && PendingPostedMessages() == 0;
                if (!idle && last)
                    Fail(lineCopy, std::string("timed out: ") + (appIdle ? "posted messages pending" : "the program is busy"));
                return idle;
            }, [this, lineCopy] { Ok(lineCopy); });
        }
        if (cmd == "screenshot") {
            if (argc != 1) return usage("screenshot FILE");
            Screenshot(l, w[1]);
            return ScheduleNext();
        }
        if (cmd == "dump") {
            if (argc != 1) return usage("dump FILE");
            std::error_code ec;
            std::filesystem::path p(w[1]);
            if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
            std::ofstream f(w[1], std::ios::binary);
            f << DumpWindowsJson();
            if (f.good()) Ok(l);
            else Fail(l, "cannot write " + w[1]);
            return ScheduleNext();
        }
        if (cmd == "quit") {
            if (argc != 0) return usage("quit");
            Window* main = m_main.Get();
            if (!main) {
                Fail(l, "the main window has gone");
                return ScheduleNext();
            }
            Ok(l);
            return RunAction([main] { main->OnNativeCloseRequest(); });
        }
        Fail(l, "unknown command " + Quote(cmd));
        ScheduleNext();
    }

    // Runs an action that may open a modal window: the script goes on inside
    // that window's loop, or after the action when none opened.
    void RunAction(const std::function<void()>& action) {
        auto scheduled = std::make_shared<bool>(false);
        m_actions.push_back(scheduled);
        action();
        m_actions.pop_back();
        if (!*scheduled) ScheduleNext();
    }

    // Checks now and then every kPollMs until `check` holds or the time is up;
    // time is counted in polls so that it follows the host's clock.
    void Poll(int timeoutMs, std::function<bool(bool last)> check, std::function<void()> onOk) {
        auto polls = std::make_shared<int>(0);
        auto tick = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> self = tick;  // the pending timer owns the poll
        *tick = [this, timeoutMs, polls, check, onOk, self] {
            if (m_finished) return;
            bool last = (*polls)++ * kPollMs >= timeoutMs;
            if (check(last)) {
                onOk();
                ScheduleNext();
            } else if (last) {
                ScheduleNext();
            } else {
                After(kPollMs, Guarded([strong = self.lock()] { (*strong)(); }));
            }
        };
        (*tick)();
    }

    static constexpr int kPollMs = 20;

public:
    // A failure before the first command (the script could not be read).
    void FailBeforeStart(const std::string& why) {
        ++m_failed;
        Line("FAIL: " + why);
    }

private:

    bool Check(const std::string& target, const std::string& property, const std::string& want, std::string& got,
               std::string& why) {
        Target t = Resolve(target);
        if (!t.control) return why = t.error, false;
        auto v = ReadProperty(t.control, property);
        if (!v) return why = "property " + Quote(property) + " does not apply to " + std::string(t.control->GetClass()), false;
        got = *v;
        if (got == want) return true;
        why = property + " is " + Quote(got) + ", expected " + Quote(want);
        return false;
    }

    void Mouse(const ScriptLine& l, const std::string& cmd, const std::string& spec) {
        Target t = Resolve(spec);
        std::string why;
        std::optional<Point> p;
        if (t.control) p = Reach(t, why);
        else why = t.error;
        if (!p) {
            Fail(l, why);
            return ScheduleNext();
        }
        Ok(l);
        WindowRef w = t.window->GetRef();
        Point at = *p;
        RunAction([w, at, cmd] {
            Window* win = w.Get();
            if (!win) return;
            if (cmd == "leave") return win->OnNativeMouseLeave();
            win->OnNativeMouseMove(at, 0);
            if (cmd == "hover" || !(win = w.Get())) return;
            win->OnNativeMouseDown(at, MouseButton::Left, 0, false);
            if ((win = w.Get())) win->OnNativeMouseUp(at, MouseButton::Left, 0);
            if (cmd == "dblclick") {
                if ((win = w.Get())) win->OnNativeMouseDown(at, MouseButton::Left, 0, true);
                if ((win = w.Get())) win->OnNativeMouseUp(at, MouseButton::Left, 0);
            }
        });
    }

    void Select(const ScriptLine& l, const std::string& spec, const std::string& indexText) {
        Target t = Resolve(spec);
        auto index = ToInt(indexText);
        auto fail = [&](const std::string& why) {
            Fail(l, why);
            ScheduleNext();
        };
        if (!t.control) return fail(t.error);
        auto* combo = static_cast<Combo*>(t.control->GetInterface(iface::kCombo));
        auto* list = static_cast<List*>(t.control->GetInterface(iface::kList));
        if (!combo && !list) return fail(spec + " is neither a combo nor a list");
        if (!index || *index < 0 || *index >= t.control->GetCount())
            return fail("no item " + indexText + " (" + std::to_string(t.control->GetCount()) + " items)");
        std::string why;
        if (!Reach(t, why)) return fail(why);
        Ok(l);
        int i = *index;
        ControlRef ref = t.control->GetRef();
        RunAction([ref, i, combo, list] {
            if (!ref.Get()) return;
            if (list) {
                list->SelectItem(i, true);
                return;
            }
            // As a user: open the drop-down, click the entry.
            if (combo->ShowDropDown()) {
                for (Window* w : Window::OpenWindows()) {
                    if (w->GetWindowClassName() != "ComboWnd") continue;
                    PaintManager& pm = w->GetPaintManager();
                    pm.LayoutIfNeeded();
                    auto* layout = dynamic_cast<Container*>(pm.GetRoot());
                    Control* item = layout ? layout->GetItemAt(i) : nullptr;
                    if (!item) break;
                    layout->EnsureVisible(item->GetPos());
                    Point p = Centre(item->GetPos());
                    w->OnNativeMouseMove(p, 0);
                    w->OnNativeMouseDown(p, MouseButton::Left, 0, false);
                    w->OnNativeMouseUp(p, MouseButton::Left, 0);
                    return;
                }
            }
            if (Control* c = ref.Get()) static_cast<Combo*>(c->GetInterface(iface::kCombo))->SelectItem(i, true);
        });
    }

    void Type(const ScriptLine& l, const std::string& spec, const std::string& text) {
        Target t = Resolve(spec);
        std::string why;
        auto* edit = t.control ? static_cast<Edit*>(t.control->GetInterface(iface::kEdit)) : nullptr;
        if (!t.control) why = t.error;
        else if (!edit) why = spec + " is not an edit";
        else if (!Reach(t, why)) {
        } else if (edit->IsReadOnly()) why = "it is read-only";
        if (!why.empty()) {
            Fail(l, why);
            return ScheduleNext();
        }
        Ok(l);
        ControlRef ref = t.control->GetRef();
        RunAction([ref, text] {
            if (auto* e = static_cast<Edit*>(ref.Get() ? ref.Get()->GetInterface(iface::kEdit) : nullptr)) {
                e->SetFocus();
                e->ReplaceText(text);
            }
        });
    }

    void Drop(const ScriptLine& l, Words paths) {
        for (Window* w : Window::OpenWindows()) {
            if (!w->AcceptsDrops() || !w->GetNative() || !w->GetNative()->IsVisible()) continue;
            if (!w->IsWindowEnabled()) break;  // a modal window lies over it
            Ok(l);
            Size s = w->GetPaintManager().GetClientSize();
            WindowRef ref = w->GetRef();
            return RunAction([ref, paths, s] {
                if (Window* win = ref.Get()) win->OnNativeDrop(paths, {s.cx / 2, s.cy / 2});
            });
        }
        Fail(l, "no open window takes drops");
        ScheduleNext();
    }

    void Screenshot(const ScriptLine& l, const std::string& file) {
        Window* top = nullptr;
        for (Window* w : Window::OpenWindows())
            if (w->GetNative() && w->GetNative()->IsVisible()) {
                top = w;
                break;
            }
        if (!top) return Fail(l, "no visible window");
        if (!Host::Current().HasPixels()) return Ok(l, " (this host has no pixels: nothing written)");
        std::error_code ec;
        std::filesystem::path p(file);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
        top->GetPaintManager().LayoutIfNeeded();
        if (top->GetNative()->SaveScreenshot(file)) Ok(l);
        else Fail(l, "the host could not write " + file);
    }

    std::shared_ptr<char> m_alive = std::make_shared<char>();
    std::vector<ScriptLine> m_lines;
    size_t m_next = 0;
    std::ostream* m_out;
    WindowRef m_main;
    Automation* m_previous = nullptr;
    int m_passed = 0, m_failed = 0;
    bool m_finished = false;
    bool m_autoModal = false;
    bool m_stepAfterUnwind = false;
    std::vector<WindowRef> m_loops;  // nested modal loops running, innermost last
    std::vector<std::shared_ptr<bool>> m_actions;  // running actions: continuation scheduled?
    std::deque<std::vector<std::string>> m_files;
    std::deque<std::string> m_folders;
    std::deque<MessageBoxAnswer> m_answers;
    std::vector<std::string> m_messages;
};

std::unique_ptr<ScenarioDriver>& Driver() {
    static std::unique_ptr<ScenarioDriver> d;
    return d;
}

}  // namespace

void SetScenarioIdleProbe(std::function<bool()> probe) { IdleProbe() = std::move(probe); }

bool ScenarioActive() { return Driver() != nullptr; }

int ScenarioExitCode(int normalCode) {
    auto& d = Driver();
    if (!d) return normalCode;
    return d->Finished() ? d->ExitCode() : 1;
}

bool StartScenario(const std::string& scriptText, Window* main, std::ostream* out) {
    auto& d = Driver();
    if (d && !d->Finished()) return false;
    d = std::make_unique<ScenarioDriver>(ParseScript(scriptText), out, main);
    d->Start();
    return true;
}

bool ScenarioFinished() { return Driver() && Driver()->Finished(); }

void ResetScenario() { Driver().reset(); }

namespace detail {

void ScenarioWindowCreated(Window* w) {
    if (Driver()) return;
    const char* path = std::getenv("QUILLON_SCENARIO");
    if (!path || !*path) return;
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    if (f) text << f.rdbuf();
    if (!f) {
        // An unreadable script is a failed scenario, not a silent normal run.
        StartScenario("", w, nullptr);
        Driver()->FailBeforeStart(std::string("cannot read scenario ") + path);
        return;
    }
    StartScenario(text.str(), w, nullptr);
}

}  // namespace detail

}  // namespace ui
