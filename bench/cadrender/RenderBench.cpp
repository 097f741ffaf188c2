// In-process cost of each stage of a PDF export per corpus drawing: read,
// walk the model space, write the page.
#include <benchmark/benchmark.h>
#include <cad/ReadDrawing.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

const std::string kCorpus = QUILLON_CORPUS_DIR "/dxf";

void Read(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        cad::Drawing d;
        benchmark::DoNotOptimize(cad::ReadDrawingFile(path, d));
    }
}

void Walk(benchmark::State& state, const std::string& path)
{
    cad::Drawing d;
    if (!cad::ReadDrawingFile(path, d)) { state.SkipWithError("unreadable"); return; }
    cadrender::PangoMeasurer m;
    for (auto _ : state) benchmark::DoNotOptimize(cadrender::RenderModelSpace(d, m, {}));
}

void WritePage(benchmark::State& state, const std::string& path)
{
    cad::Drawing d;
    if (!cad::ReadDrawingFile(path, d)) { state.SkipWithError("unreadable"); return; }
    cadrender::PangoMeasurer m;
    cadrender::Scene s = cadrender::RenderModelSpace(d, m, {});
    std::string out = (std::filesystem::temp_directory_path() / ("cadrender-bench-" + std::to_string(getpid()) + ".pdf")).string();
    for (auto _ : state) benchmark::DoNotOptimize(cadrender::WritePdf(s, out, {800, 600}, {}));
    std::filesystem::remove(out);
}

const bool kRegistered = [] {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kCorpus, ec))
        if (e.path().extension() == ".dxf") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string n = std::filesystem::path(f).filename().string();
        benchmark::RegisterBenchmark(("Read/" + n).c_str(), Read, f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Walk/" + n).c_str(), Walk, f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WritePdf/" + n).c_str(), WritePage, f)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
