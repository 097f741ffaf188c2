// Cost of building a run's job table (names, command lines, argv) for many rows, with
// every input sharing one file name so that each row must search for a free stamp.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "conversion/JobTableBuilder.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"

namespace {

class FixedClock : public platform::Clock {
public:
    platform::LocalTime Now() const override { return {2024, 3, 7, 9, 5, 41, 7}; }
};

class NothingOnDisk : public platform::FileSystem {
public:
    bool Exists(const std::string&) const override { return false; }
    bool IsDirectory(const std::string&) const override { return false; }
    bool ListDirectory(const std::string&, std::vector<platform::DirEntry>&) const override {
        return false;
    }
    bool CreateDirectory(const std::string&) const override { return true; }
    bool DeleteFile(const std::string&) const override { return false; }
    bool RemoveDirectory(const std::string&) const override { return false; }
    bool FileSize(const std::string&, unsigned long long&) const override { return false; }
};

void BuildTable(benchmark::State& state, conversion::ConversionMode mode, bool sameName) {
    const FixedClock clock;
    const NothingOnDisk fs;
    conversion::ConversionOptions o;
    o.mode = mode;
    o.modePageFound = true;
    o.colourOutput = true;
    o.pageSize = "1920 * 1080";
    o.imageType = "png";
    o.toInputFolder = false;
    o.customFolder = "/home/user/converted drawings";
    std::vector<conversion::JobRow> rows;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string name = sameName ? "floor" : "floor" + std::to_string(i);
        rows.push_back({"/data/project " + std::to_string(i) + "/" + name + ".dwg", {1}, {2}});
    }
    const conversion::BuildEnv env{"/opt/quillon/", fs, {}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(conversion::OnGenerateInforToMap(rows, o, env, clock, {}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Cad2PdfDistinctNames(benchmark::State& s) { BuildTable(s, conversion::ConversionMode::Cad2Pdf, false); }
void BM_Cad2PdfSameName(benchmark::State& s) { BuildTable(s, conversion::ConversionMode::Cad2Pdf, true); }
void BM_Cad2PicSameName(benchmark::State& s) { BuildTable(s, conversion::ConversionMode::Cad2Pic, true); }

BENCHMARK(BM_Cad2PdfDistinctNames)->Arg(10)->Arg(1000);
BENCHMARK(BM_Cad2PdfSameName)->Arg(10)->Arg(1000);
BENCHMARK(BM_Cad2PicSameName)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
