// The UI layer's costs: building the main window from the skin, adding 10,000
// list rows, and one frame (layout + paint) of a window whose list holds them.
//   ninja -C build-ui ui_bench && build-ui/bench/ui_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "ui/Builder.h"
#include "ui/Button.h"
#include "ui/HeadlessHost.h"
#include "ui/List.h"
#include "ui/SkinArchive.h"
#include "ui/Window.h"

namespace {

// The program's skin layouts when present, else the test fixture's.
std::string SkinDir() {
    std::string real = std::string(QUILLON_SOURCE_DIR) + "/skin/layouts";
    if (std::filesystem::exists(real + "/main.xml")) return real;
    return std::string(QUILLON_SOURCE_DIR) + "/tests/fixtures/ui/skin";
}

void InstallSkin() {
    static bool done = false;
    if (done) return;
    done = true;
    ui::Host::Install(std::make_unique<ui::HeadlessHost>());
    std::map<std::string, std::vector<std::uint8_t>> entries;
    for (auto& e : std::filesystem::directory_iterator(SkinDir())) {
        std::ifstream f(e.path(), std::ios::binary);
        entries[e.path().filename().string()] = {std::istreambuf_iterator<char>(f), {}};
    }
    auto zip = ui::SkinArchive::Pack(entries);
    ui::SkinArchive::SetResourceZip(zip.data(), zip.size());
}

// The main window's two custom classes, as plain controls of their bases.
std::unique_ptr<ui::Control> Factory(std::string_view cls) {
    if (cls == "ButtonEx") return std::make_unique<ui::Button>();
    if (cls == "VerticalLayoutEx") return std::make_unique<ui::VerticalLayout>();
    return nullptr;
}

class MainWnd : public ui::Window {
public:
    std::string GetWindowClassName() const override { return "BenchWnd"; }
    std::string GetSkinFile() override { return "main.xml"; }
    std::unique_ptr<ui::Control> CreateControl(std::string_view cls) override { return Factory(cls); }
};

// The first list of the window, shown (the real main window keeps it on a
// hidden page until files are added).
ui::List* ShownList(ui::Window& w) {
    ui::List* list = nullptr;
    w.GetPaintManager().GetRoot()->Visit([&](ui::Control* c) {
        if (auto* l = static_cast<ui::List*>(c->GetInterface("List"))) list = l;
        return list == nullptr;
    });
    for (ui::Control* c = list; c; c = c->GetParent()) {
        c->SetVisible(true);
        if (auto* tab = c->GetParent() ? static_cast<ui::TabLayout*>(c->GetParent()->GetInterface("TabLayout")) : nullptr)
            tab->SelectItem(c);
    }
    return list;
}

void AddRows(ui::Window& w, ui::List* list, int n) {
    ui::DialogBuilder b;
    for (int i = 0; i < n; ++i) {
        ui::Control* row = list->Add(b.Create("listitem.xml", w.GetPaintManager(), Factory));
        if (ui::Control* id = row->FindSubControl("id")) id->SetText(std::to_string(i + 1));
        if (ui::Control* name = row->FindSubControl("filename")) name->SetText("drawing " + std::to_string(i) + ".dwg");
    }
}

struct Counting : ui::Renderer {
    long calls = 0;
    void PushClip(const ui::Rect&) override {}
    void PopClip() override {}
    void FillRect(const ui::Rect&, ui::Color) override { ++calls; }
    void FillRoundRect(const ui::Rect&, int, int, ui::Color) override { ++calls; }
    void DrawRect(const ui::Rect&, int, ui::Color) override { ++calls; }
    void DrawRoundRect(const ui::Rect&, int, int, int, ui::Color) override { ++calls; }
    void DrawLine(ui::Point, ui::Point, int, ui::Color) override { ++calls; }
    void DrawText(const ui::Rect&, std::string_view, const ui::FontSpec&, ui::Color, unsigned) override { ++calls; }
    void DrawImage(const ui::Image&, int, const ui::Rect&, const ui::Rect&, int) override { ++calls; }
};

void BM_BuildMainWindow(benchmark::State& state) {
    InstallSkin();
    for (auto _ : state) {
        MainWnd w;
        w.Create(nullptr, "Quillon", 0, 0, 0, 0, 900, 590);
        w.GetPaintManager().LayoutIfNeeded();
        benchmark::DoNotOptimize(w.GetPaintManager().GetRoot());
    }
}
BENCHMARK(BM_BuildMainWindow)->Unit(benchmark::kMillisecond);

void BM_Add10000Rows(benchmark::State& state) {
    InstallSkin();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<MainWnd>();
        w->Create(nullptr, "Quillon", 0, 0, 0, 0, 900, 590);
        ui::List* list = ShownList(*w);
        state.ResumeTiming();
        AddRows(*w, list, 10000);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Add10000Rows)->Unit(benchmark::kMillisecond);

// One frame after a change that needs a new layout (a row's size text set, as
// workers and row operations do): layout of everything, paint of what shows.
void BM_FrameWith10000Rows(benchmark::State& state) {
    InstallSkin();
    MainWnd w;
    w.Create(nullptr, "Quillon", 0, 0, 0, 0, 900, 590);
    ui::List* list = ShownList(w);
    AddRows(w, list, 10000);
    list->SetScrollPos({0, 48 * 5000});
    long calls = 0;
    for (auto _ : state) {
        w.GetPaintManager().NeedLayout();
        Counting r;
        w.OnNativePaint(r, {0, 0, 1024, 720});
        calls = r.calls;
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_FrameWith10000Rows)->Unit(benchmark::kMillisecond);

// A frame without a new layout: a progress update repaints.
void BM_PaintOnlyWith10000Rows(benchmark::State& state) {
    InstallSkin();
    MainWnd w;
    w.Create(nullptr, "Quillon", 0, 0, 0, 0, 900, 590);
    ui::List* list = ShownList(w);
    AddRows(w, list, 10000);
    w.GetPaintManager().LayoutIfNeeded();
    for (auto _ : state) {
        Counting r;
        w.OnNativePaint(r, {0, 0, 1024, 720});
        benchmark::DoNotOptimize(r.calls);
    }
}
BENCHMARK(BM_PaintOnlyWith10000Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
