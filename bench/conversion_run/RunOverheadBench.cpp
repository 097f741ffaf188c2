// How much a run of 200 jobs costs beyond the time its progress animations take at
// the least. Every converter ends at once (/bin/true), so a one-step job spends
// (100 - 100 f) - 1 pauses of 100 ms in its second animation; with f fixed at 0.9
// that is 900 ms, and eight workers share 200 jobs, 25 each.
#include <benchmark/benchmark.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "conversion/ConversionWorker.h"
#include "platform/FileSystem.h"

namespace {

class CountingRows final : public conversion::RowUpdates {
public:
    void SetValue(conversion::ControlRef, int) override { ++updates; }
    void SetText(conversion::ControlRef, const std::string&) override { ++updates; }
    void SetAttribute(conversion::ControlRef, const std::string&, const std::string&) override { ++updates; }
    std::atomic<long> updates{0};
};

void BM_RunOf200Jobs(benchmark::State& state) {
    constexpr int kJobs = 200;
    constexpr int kWorkers = 8;
    constexpr int kFraction = 9;
    // The second animation: from 90 to 100, ten steps, nine pauses of 100 ms.
    constexpr double kLeastPerJobSeconds = 0.9;
    const double least = kLeastPerJobSeconds * ((kJobs + kWorkers - 1) / kWorkers);

    for (auto _ : state) {
        CountingRows rows;
        conversion::CToolRunner runner(rows, platform::RealFileSystem());
        runner.SetFractionSource([] { return kFraction; });
        conversion::JobQueue queue;
        conversion::JobTable& jobs = queue.mapJobs;
        for (int i = 0; i < kJobs; ++i) {
            conversion::ConvertJob j;
            j.argvCmdLine = {"/bin/true"};
            j.strCmdLine = "/bin/true";
            j.strOutput = "/nonexistent/out";
            j.pProgress = {static_cast<std::uint64_t>(2 * i + 1)};
            j.pProgressValue = {static_cast<std::uint64_t>(2 * i + 2)};
            jobs[i] = j;
        }
        std::atomic<bool> stop{false};
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w)
            workers.emplace_back([&] {
                conversion::OnConverProc(
                    {queue, stop, runner, rows, platform::RealFileSystem(), [] {}});
            });
        for (auto& t : workers) t.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["least_s"] = least;
        state.counters["ratio"] = seconds / least;
        state.counters["updates"] = static_cast<double>(rows.updates.load());
    }
}

BENCHMARK(BM_RunOf200Jobs)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
