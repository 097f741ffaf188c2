#include "ToolchainRun.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "conversion/ConversionWorker.h"
#include "conversion/JobTableBuilder.h"
#include "conversion/OptionReader.h"
#include "conversion/OptionSource.h"
#include "conversion/RowUpdates.h"
#include "conversion/ToolRunner.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "platform/Process.h"
#include "FileContents.h"

using test_support::ReadFile;

namespace toolchain {

namespace {

namespace fs = std::filesystem;
using conversion::ControlRef;

// Every job of a run is named from the same instant; the builder moves a stamp on by
// a millisecond where a name is taken, so names stay unique and reproducible.
class FixedClock : public platform::Clock {
public:
    explicit FixedClock(const platform::LocalTime& t) : m_t(t) {}
    platform::LocalTime Now() const override { return m_t; }

private:
    platform::LocalTime m_t;
};

class PageOptions : public conversion::OptionSource {
public:
    explicit PageOptions(const PageState& page) : m_page(page) {}
    int CurrentPage() const override { return static_cast<int>(m_page.mode); }
    bool CurrentPageExists() const override { return m_page.mode != conversion::ConversionMode::None; }
    std::optional<bool> PageOptionSelected(std::string_view name) const override {
        return Find(m_page.options, name);
    }
    std::optional<std::string> PageControlText(std::string_view name) const override {
        return Find(m_page.texts, name);
    }
    std::optional<int> PageComboIndex(std::string_view name) const override {
        return Find(m_page.indexes, name);
    }
    std::optional<bool> OldDirSelected() const override { return m_page.oldDir; }
    std::string OutPathText() const override { return m_page.outPath; }

private:
    template <class T>
    static std::optional<T> Find(const std::map<std::string, T>& m, std::string_view name) {
        auto it = m.find(std::string(name));
        if (it == m.end()) return std::nullopt;
        return it->second;
    }
    const PageState& m_page;
};

// The last text and bar colour of every row, as the window would show them.
class RowLog : public conversion::RowUpdates {
public:
    void SetValue(ControlRef c, int v) override { Set(c, "value", std::to_string(v)); }
    void SetText(ControlRef c, const std::string& t) override { Set(c, "text", t); }
    void SetAttribute(ControlRef c, const std::string& n, const std::string& v) override {
        Set(c, n, v);
    }
    std::string Last(ControlRef c, const std::string& what) const {
        std::lock_guard lock(m_mutex);
        auto it = m_last.find({c.id, what});
        return it == m_last.end() ? std::string() : it->second;
    }

private:
    void Set(ControlRef c, const std::string& what, const std::string& value) {
        if (!c) return;
        std::lock_guard lock(m_mutex);
        m_last[{c.id, what}] = value;
    }
    mutable std::mutex m_mutex;
    std::map<std::pair<std::uint64_t, std::string>, std::string> m_last;
};

// Row k's bar and percentage label.
ControlRef BarOf(std::size_t k) { return {1000 + k}; }
ControlRef LabelOf(std::size_t k) { return {2000 + k}; }

// The window runs one worker per processor, at most eight; a fixed four keeps the run
// time the same on every machine while still sharing the table.
constexpr std::size_t kWorkers = 4;

}  // namespace

bool RowResult::Done() const {
    return text == conversion::row_style::kDoneText && value == "100" &&
           colour == conversion::row_style::kRunningBar;
}

bool RowResult::Failed() const {
    return text == conversion::row_style::kFailedText && colour == conversion::row_style::kFailed;
}

platform::LocalTime InstantFor(std::string_view testName) {
    // A second in March 2026 picked by the name; the milliseconds stay free for the
    // builder's steps.
    const auto s = static_cast<int>(std::hash<std::string_view>{}(testName) % (28u * 24 * 3600));
    return {2026, 3, 1 + s / 86400, s / 3600 % 24, s / 60 % 60, s % 60, 0};
}

std::vector<RowResult> RunConversion(const PageState& page, const std::vector<std::string>& inputs,
                                     const platform::LocalTime& instant) {
    const platform::FileSystem& files = platform::RealFileSystem();
    const conversion::ConversionOptions options = conversion::ReadConversionOptions(PageOptions(page));

    std::vector<conversion::JobRow> rows;
    for (std::size_t k = 0; k < inputs.size(); ++k) rows.push_back({inputs[k], BarOf(k), LabelOf(k)});
    const FixedClock clock(instant);
    const conversion::BuildEnv env{ModuleDir(), files, {}};
    const conversion::JobTableBuild build = conversion::OnGenerateInforToMap(rows, options, env, clock, {});

    RowLog log;
    conversion::CToolRunner runner(log, files);
    // The bar's pace does not change what is converted; the top fraction keeps the
    // counting after each tool short.
    runner.SetFractionSource([] { return 9; });
    conversion::JobQueue queue;
    queue.Load(build.jobs);
    std::atomic<bool> stop{false};
    const conversion::WorkerContext ctx{queue, stop, runner, log, files, [] {}};
    const conversion::WorkerProc proc =
        conversion::WorkerProcFor(conversion::JobTableForMode(options.mode));
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < std::min(kWorkers, inputs.size()); ++i) {
            workers.emplace_back([&] { proc(ctx); });
        }
    }

    std::vector<RowResult> results;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        RowResult r;
        auto it = build.jobs.find(static_cast<int>(k));
        if (it != build.jobs.end()) r.job = it->second;
        r.text = log.Last(LabelOf(k), "text");
        r.colour = log.Last(BarOf(k), "forecolor");
        r.value = log.Last(BarOf(k), "value");
        results.push_back(std::move(r));
    }
    return results;
}

std::string ModuleDir() { return QUILLON_BINARY_DIR "/"; }

bool ToolsPresent() {
    for (const char* tool : {"Tools/OdCopyEx.exe", "Tools/OdPdfExportEx.exe", "Tools/PDF2CAD.exe", "mudraw.exe"})
        if (!fs::exists(ModuleDir() + tool)) return false;
    return true;
}

std::optional<fs::path> CorpusDir() {
    const fs::path dir(QUILLON_CORPUS_DIR);
    std::error_code ec;
    if (!fs::is_directory(dir / "dxf", ec) || !fs::is_directory(dir / "dwg", ec)) return std::nullopt;
    return dir;
}

fs::path FreshWorkDir(const std::string& name) {
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "tmp" / "toolchain" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

std::string CopyInput(const fs::path& source, const fs::path& dir, const std::string& name) {
    const fs::path target = dir / (name.empty() ? source.filename().string() : name);
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    // Corpus files are read-only; a copy the tools could be tempted to change is not.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    return target.string();
}

ToolRun RunKeepingStderr(const std::vector<std::string>& argv, const fs::path& errFile) {
    // The shell only redirects; the arguments reach the program as they stand.
    std::vector<std::string> wrapped{"/bin/sh", "-c", "e=$1; shift; exec \"$@\" 2>\"$e\"", "sh",
                                     errFile.string()};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    ToolRun run;
    auto process = platform::Process::Start({wrapped, {}, false});
    if (!process) return run;
    run.exitCode = process->Wait();
    run.stderrText = ReadFile(errFile);
    return run;
}

}  // namespace toolchain
