// Drives the real program on the headless host through its scenario scripts: every
// script under scenarios/ runs in a program folder of its own whose converter
// programs are stand-ins, with drawings and folders made for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PrivateXServer.h"
#include "FileContents.h"

using test_support::ReadFile;

namespace fs = std::filesystem;

namespace {

const char* const kTools[] = {"OdCopyEx.exe", "OdPdfExportEx.exe", "OdDwfImportEx.exe",
                              "OdDwfExportEx.exe", "PDF2CAD.exe"};

struct ScenarioRun {
    int exitCode = -1;
    std::string output;
};

class ScenarioTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        root = fs::path(QUILLON_BINARY_DIR) / "tmp" / "scenarios" / GetParam();
        fs::remove_all(root);
        prog = root / "prog";
        data = root / "data";
        fs::create_directories(prog / "Tools");
        fs::create_directories(data / "folder" / "sub");
        fs::create_directories(data / "empty");
        fs::create_directories(root / "run");
        fs::create_directories(root / "home" / "Desktop");
        fs::create_directories(root / "out");
        fs::copy_file(QUILLON_EXE, prog / "quillon");
        for (const char* name : {"a.dwg", "b.dwg", "c.DXF", "d.pdf", "e.PDF", "f.dwf", "g.txt",
                                 "h with blank.dwg", "folder/x.dwg", "folder/y.DWG",
                                 "folder/z.txt", "folder/sub/deep.dwg", "folder/p.pdf"})
            std::ofstream(data / name) << "drawing\n";
    }

    // The converter programs: stand-ins, or with "# tools: real" the build's own.
    void InstallTools(bool real) {
        const fs::path built = fs::path(QUILLON_EXE).parent_path();
        for (const char* tool : kTools) {
            const fs::path from = real ? built / "Tools" / tool : fs::path(FAKE_TOOL);
            if (fs::exists(from)) fs::copy_file(from, prog / "Tools" / tool);
        }
        fs::copy_file(real ? built / "mudraw.exe" : fs::path(FAKE_TOOL), prog / "mudraw.exe");
        if (real && fs::exists(built / "Tools" / "PreViewer.exe"))
            fs::copy_file(built / "Tools" / "PreViewer.exe", prog / "Tools" / "PreViewer.exe");
    }

    // "# corpus: dxf/a.dxf dwg/b.dwg" copies drawings of the shared corpus into $DATA;
    // false when the corpus is not there.
    bool CopyCorpus(const std::string& names) {
        std::istringstream in(names);
        for (std::string name; in >> name;) {
            const fs::path from = fs::path(QUILLON_CORPUS_DIR) / name;
            if (!fs::exists(from)) return false;
            fs::copy_file(from, data / from.filename(), fs::copy_options::overwrite_existing);
        }
        return true;
    }

    // `x11`: the Qt host picks its platform from DISPLAY (QT_QPA_PLATFORM unset).
    ScenarioRun Run(const std::string& script, const std::string& extraEnv, bool x11, const std::string& args = {}) {
        // $DATA and $OUT in a script stand for this run's folders, $SHOTS for the
    // build's screenshot folder.
        std::string text = script;
        for (auto [key, value] : {std::pair{std::string("$DATA"), data.string()},
                                  std::pair{std::string("$OUT"), (root / "out").string()},
                                  std::pair{std::string("$SHOTS"), (fs::path(QUILLON_BINARY_DIR) / "screenshots" / "mainwnd").string()}}) {
            for (auto pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + value.size()))
                text.replace(pos, key.size(), value);
        }
        std::string argText = args;
        for (auto pos = argText.find("$DATA"); pos != std::string::npos; pos = argText.find("$DATA", pos + 1))
            argText.replace(pos, 5, data.string());
        const fs::path scriptFile = root / "script.scn";
        std::ofstream(scriptFile) << text;
        const fs::path outFile = root / "output.txt";
        const std::string cmd = "cd '" + root.string() + "' && env " + std::string(x11 ? "-u QT_QPA_PLATFORM " : "") + "QUILLON_HOST=headless QUILLON_SCENARIO='" +
                                scriptFile.string() + "' XDG_RUNTIME_DIR='" + (root / "run").string() +
                                "' HOME='" + (root / "home").string() + "' XDG_CONFIG_HOME='" +
                                (root / "home").string() + "' FAKE_TOOL_LOG='" + (root / "tools.log").string() +
                                "' " + extraEnv + " timeout 120 '" +
                                (prog / "quillon").string() + "' " + argText + " > '" + outFile.string() + "' 2>&1";
        ScenarioRun r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = ReadFile(outFile);
        return r;
    }

    fs::path root, prog, data;
};

TEST_P(ScenarioTest, Passes) {
    const fs::path scenarioDir = fs::path(QUILLON_SOURCE_DIR) / "tests/integration/mainwnd/scenarios";
    const std::string script = ReadFile(scenarioDir / (GetParam() + ".scn"));
    // Header lines: "# env: NAME=VALUE ..." sets the program's environment
    // ("QUILLON_HOST=qt" runs it on the Qt host); "# tools: real" runs the build's own
    // converters; "# corpus: ..." copies drawings of the shared corpus into $DATA;
    // "# x11: TEXT" runs it on a private X server where, while it runs, a line of the
    // window tree must hold TEXT; "# args: ..." are the program's arguments.
    std::string env, args;
    std::string x11Expect;
    bool realTools = false;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line) && line.rfind("#", 0) == 0;) {
        if (line.rfind("# env:", 0) == 0) env = line.substr(6);
        if (line == "# tools: real") realTools = true;
        if (line.rfind("# args:", 0) == 0) args = line.substr(7);
        if (line.rfind("# x11:", 0) == 0) x11Expect = line.substr(7);
        if (line.rfind("# corpus:", 0) == 0 && !CopyCorpus(line.substr(9)))
            GTEST_SKIP() << "the shared corpus is not there";
    }
    InstallTools(realTools);

    std::unique_ptr<test_support::PrivateXServer> display;
    std::atomic<bool> running{true};
    std::atomic<bool> seen{false};
    std::thread watcher;
    if (!x11Expect.empty()) {
        display = std::make_unique<test_support::PrivateXServer>();
        if (display->Name().empty()) GTEST_SKIP() << "no X server could be started";
        env += " QUILLON_HOST=qt DISPLAY=" + display->Name();
        watcher = std::thread([&] {
            while (running && !seen) {
                std::istringstream tree(display->WindowTree());
                for (std::string l; std::getline(tree, l);)
                    if (l.find(x11Expect) != std::string::npos) seen = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    const ScenarioRun r = Run(script, env, !x11Expect.empty(), args);
    running = false;
    if (watcher.joinable()) watcher.join();
    if (!x11Expect.empty()) EXPECT_TRUE(seen) << "no window line with \"" << x11Expect << "\"";
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(" 0 failed"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("FAIL:"), std::string::npos) << r.output;
    // No converter outlives the program.
    std::ifstream log(root / "tools.log");
    for (std::string line; std::getline(log, line);) {
        const int pid = std::atoi(line.c_str());
        EXPECT_NE(::kill(pid, 0), 0) << "converter still running: " << line;
    }
}

std::vector<std::string> Scenarios() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(QUILLON_SOURCE_DIR) / "tests/integration/mainwnd/scenarios"))
        if (e.path().extension() == ".scn") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ScenarioTest, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return info.param; });

}  // namespace
