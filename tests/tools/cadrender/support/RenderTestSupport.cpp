#include "RenderTestSupport.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rendertest {

namespace {
// Sanitizer builds: the programs these tests start share our suppressions for
// what the font libraries keep until exit.
const bool kLeakSuppressions = [] {
    setenv("LSAN_OPTIONS", "suppressions=" CADRENDER_LSAN_SUPPRESSIONS ":print_suppressions=0", 0);
    return true;
}();
} // namespace

RunResult Run(const std::string& program, const std::vector<std::string>& args)
{
    RunResult r;
    char errName[] = "/tmp/quillon-render-stderr-XXXXXX";
    int errFd = mkstemp(errName);
    if (errFd < 0) return r;
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, errFd, 2);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    close(errFd);
    r.stderrText = ReadFile(errName);
    unlink(errName);
    return r;
}

std::string CommandOutput(const std::string& commandLine)
{
    std::string out;
    if (FILE* p = popen(commandLine.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Raster ReadPpm(const std::string& path)
{
    Raster r;
    std::string data = ReadFile(path);
    std::istringstream in(data);
    std::string magic;
    int maxval = 0;
    in >> magic >> r.width >> r.height >> maxval;
    if (magic != "P6" || maxval != 255 || r.width <= 0 || r.height <= 0) return {};
    in.get();
    size_t offset = size_t(in.tellg());
    size_t bytes = size_t(r.width) * r.height * 3;
    if (data.size() < offset + bytes) return {};
    r.rgb.assign(data.begin() + offset, data.begin() + offset + bytes);
    return r;
}

Raster RasterizePdf(const std::string& pdf, int dpi, const std::string& pngCopy)
{
    std::string base = pdf + ".raster";
    CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -singlefile " + Quote(pdf) + " " + Quote(base) + " 2>/dev/null");
    Raster r = ReadPpm(base + ".ppm");
    std::remove((base + ".ppm").c_str());
    if (!pngCopy.empty())
        CommandOutput("pdftoppm -png -r " + std::to_string(dpi) + " -singlefile " + Quote(pdf) + " " +
                      Quote(pngCopy.substr(0, pngCopy.size() - 4)) + " 2>/dev/null");
    return r;
}

std::vector<std::string> CorpusFiles(const std::string& dir, const std::string& extension)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == extension) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}


} // namespace rendertest
