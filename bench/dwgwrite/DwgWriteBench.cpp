// Writing the largest corpus drawing and the benches' mixed drawing of 1,000,000 entities as
// DWG R12, 2000, 2007 and 2018, against the DXF writer on the same drawing and version:
//   bench/bench_dwg_write [entities [AC10xx ...]]
// The paged versions (2004 on) also run on one processor ("DWG 1 core"), the writer's
// one-thread path.
// Each case runs in a child process of its own, so that its peak resident memory is its
// own: "model" is the resident size once the drawing is built, "peak" the most the process
// held while writing (both MB); times are the best of three writes, in seconds.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../libcad/SyntheticDrawing.h"
#include "cad/DxfWriter.h"
#include "cad/ReadDrawing.h"
#include "cad/dwg/WriteDwg.h"

namespace {

double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Writers are given the drawing to write as a converter gives it: done with once written.
using Writer = std::function<std::size_t(cad::Drawing&&)>;

// Runs one case in a child: build, then three writes of a fresh drawing each; prints one line.
// `oneCore`: the child runs on a single processor.
void Case(const char* what, const std::function<cad::Drawing()>& make, const char* writerName,
          const Writer& write, bool oneCore = false) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (oneCore) {
            cpu_set_t set;
            CPU_ZERO(&set);
            sched_getaffinity(0, sizeof set, &set);
            int first = 0;
            while (!CPU_ISSET(first, &set))
                ++first;
            CPU_ZERO(&set);
            CPU_SET(first, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        double model = 0, best = 1e300;
        std::size_t bytes = 0;
        for (int k = 0; k < 3; ++k) {
            cad::Drawing d = make();
            if (k == 0)
                model = ResidentMB();
            auto t0 = std::chrono::steady_clock::now();
            bytes = write(std::move(d));
            best = std::min(
                best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        std::printf("%-34s %-12s %8.3f s %10.1f MB out  model %7.1f MB  peak %7.1f MB\n", what,
                    writerName, best, double(bytes) / (1024.0 * 1024.0), model, PeakMB());
        std::fflush(stdout);
        _exit(bytes ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("%-34s %-12s failed\n", what, writerName);
}

Writer Dwg(cad::Version v) {
    return [v](cad::Drawing&& d) {
        std::vector<uint8_t> out;
        cad::dwg::WriteNote note;
        return cad::dwg::WriteDwgBuffer(std::move(d), v, out, note).ok ? out.size() : 0;
    };
}

// Into a file as the converters write DXF: in pieces, through the unnamed output file.
Writer Dxf(cad::Version v) {
    return [v](cad::Drawing&& d) -> std::size_t {
        const std::string path = "/tmp/bench_dwg_write_" + std::to_string(getpid()) + ".dxf";
        if (!cad::WriteDxf(std::move(d), path, {v, false}).ok)
            return 0;
        std::ifstream f(path, std::ios::binary | std::ios::ate);
        const std::size_t size = std::size_t(f.tellg());
        std::remove(path.c_str());
        return size;
    };
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const std::string largest = std::string(QUILLON_CORPUS_DIR) + "/dxf/sample_AC1021_ascii.dxf";
    auto corpus = [&] {
        cad::Drawing d;
        if (!cad::ReadDrawingFile(largest, d).ok)
            std::_Exit(1);
        return d;
    };
    auto synthetic = [n] { return bench::SyntheticDrawing(n); };
    const std::string syntheticName = std::to_string(n) + " mixed entities";
    std::vector<cad::Version> versions;
    for (int i = 2; i < argc; ++i)
        if (auto v = cad::VersionFromName(argv[i]))
            versions.push_back(*v);
    if (versions.empty())
        versions = {cad::Version::AC1009, cad::Version::AC1015, cad::Version::AC1021,
                    cad::Version::AC1032};
    for (cad::Version v : versions) {
        const std::string tag = std::string(cad::VersionName(v));
        const bool paged = v >= cad::Version::AC1018;
        for (const auto& [what, make] :
             {std::pair{"sample_AC1021_ascii.dxf " + tag, std::function<cad::Drawing()>(corpus)},
              std::pair{syntheticName + " " + tag, std::function<cad::Drawing()>(synthetic)}}) {
            Case(what.c_str(), make, "DWG", Dwg(v));
            if (paged)
                Case(what.c_str(), make, "DWG 1 core", Dwg(v), true);
            Case(what.c_str(), make, "DXF (peer)", Dxf(v));
        }
    }
    return 0;
}
