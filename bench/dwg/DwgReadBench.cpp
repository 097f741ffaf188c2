// Reading speed and peak heap of corpus drawings: each DWG version of the
// example drawing, and the same drawing from its ASCII DXF; the mixed drawing of the
// libcad benches read and written at 100k and 1M entities.
//   bench/bench_dwg_read [--benchmark_filter=...]
// Counters: MB/s of input, peak_heap_MB (largest live heap during one read).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "SyntheticDrawing.h"
#include "cad/DxfReader.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void Note(long long delta) {
    long long now = g_live.fetch_add(delta) + delta;
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

std::string Corpus(const std::string& rel) {
    return std::string(QUILLON_CORPUS_DIR) + "/" + rel;
}

template <class Read> void Run(benchmark::State& state, const std::string& path, Read read) {
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("corpus file missing");
        return;
    }
    long long peak = 0;
    size_t entities = 0;
    for (auto _ : state) {
        long long base = g_live.load();
        g_peak.store(base);
        cad::Drawing d;
        if (!read(path, d)) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(d.blocks.size());
        entities = 0;
        for (const cad::Block& b : d.blocks)
            entities += b.entities.size();
        peak = std::max(peak, g_peak.load() - base);
    }
    auto bytes = static_cast<double>(std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["peak_heap_MB"] = double(peak) / (1024.0 * 1024.0);
    state.counters["file_MB"] = bytes / (1024.0 * 1024.0);
    // Old drawings are small: compare versions per entity, not per file.
    state.counters["entities_per_s"] = benchmark::Counter(
        double(entities) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void ReadDwgFile(benchmark::State& state, const char* rel) {
    Run(state, rel[0] == '/' ? std::string(rel) : Corpus(rel),
        [](const std::string& p, cad::Drawing& d) { return cad::dwg::ReadDwg(p, d).ok; });
}

void ReadDxfFile(benchmark::State& state, const char* rel) {
    Run(state, Corpus(rel),
        [](const std::string& p, cad::Drawing& d) { return cad::ReadDxf(p, d).ok; });
}

// The same drawing (example_2000.dxf, 1,600 entities) written by our writer as DWG of
// version v: old and new organisations compared per entity on equal content.
void ReadWrittenAs(benchmark::State& state, cad::Version v) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bench_dwg_read_" + std::string(cad::VersionName(v)) + ".dwg"))
                                 .string();
    cad::Drawing d;
    cad::dwg::WriteNote note;
    if (!cad::ReadDxf(Corpus("dxf/example_2000.dxf"), d).ok ||
        !cad::dwg::WriteDwg(d, v, path, note).ok) {
        state.SkipWithError("corpus file missing or not written");
        return;
    }
    ReadDwgFile(state, path.c_str());
    std::filesystem::remove(path);
}

// The mixed drawing of the libcad benches at n entities, written as DWG 2018 by our writer
// and read back: where a large read holds its heap (compare.py --synthetic sets the whole
// conversion beside the independent reader's, process against process).
void ReadSynthetic(benchmark::State& state, int n) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bench_dwg_read_mixed_" + std::to_string(n) + ".dwg"))
                                 .string();
    cad::dwg::WriteNote note;
    if (!cad::dwg::WriteDwg(bench::SyntheticDrawing(n), cad::Version::AC1032, path, note).ok) {
        state.SkipWithError("not written");
        return;
    }
    ReadDwgFile(state, path.c_str());
    std::filesystem::remove(path);
}

// The writer's heap beyond the drawing it is given (which it takes over and frees as it
// goes): peak during WriteDwg less the heap before it, the model among it.
void WriteSynthetic(benchmark::State& state, int n) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bench_dwg_write_mixed_" + std::to_string(n) + ".dwg"))
                                 .string();
    long long peak = 0, model = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long long before = g_live.load();
        cad::Drawing d = bench::SyntheticDrawing(n);
        model = g_live.load() - before;
        state.ResumeTiming();
        long long base = g_live.load();
        g_peak.store(base);
        cad::dwg::WriteNote note;
        if (!cad::dwg::WriteDwg(std::move(d), cad::Version::AC1032, path, note).ok) {
            state.SkipWithError("not written");
            return;
        }
        peak = std::max(peak, g_peak.load() - before);
    }
    std::filesystem::remove(path);
    state.counters["model_MB"] = double(model) / (1024.0 * 1024.0);
    state.counters["peak_heap_MB"] = double(peak) / (1024.0 * 1024.0);
}

} // namespace

// Heap accounting for the peak counter (usable size, so frees balance).
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    Note(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p)
        return;
    Note(-static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

BENCHMARK_CAPTURE(ReadDwgFile, r10, "dwg/pre13_r10_entities.dwg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadDwgFile, r11, "dwg/pre13_r11_entities-2d.dwg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadDwgFile, r13, "dwg/example_r13.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, r14, "dwg/example_r14.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, r2000, "dwg/example_2000.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, r2004, "dwg/example_2004.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, r2007, "dwg/example_2007.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, r2010, "dwg/example_2010.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, r2013, "dwg/example_2013.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, r2018, "dwg/example_2018.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDxfFile, dxf2000, "dxf/example_2000.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDxfFile, dxf2018, "dxf/example_2018.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, sample2000, "dwg/sample_2000.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDxfFile, sample2000dxf, "dxf/sample_2000.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDwgFile, sample2018, "dwg/sample_2018.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadDxfFile, sample2018dxf, "dxf/sample_2018.dxf")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(ReadWrittenAs, example_as_r12, cad::Version::AC1009)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadWrittenAs, example_as_r2000, cad::Version::AC1015)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(ReadSynthetic, mixed_100k, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteSynthetic, mixed_100k, 100000)->Unit(benchmark::kMillisecond);
// About 0.8 GB each: run these under flock /tmp/quillon-heavy.lock.
BENCHMARK_CAPTURE(ReadSynthetic, mixed_1M, 1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(WriteSynthetic, mixed_1M, 1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
