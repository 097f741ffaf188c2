#include "TestSupport.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace cadtest {

namespace fs = std::filesystem;

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

ProcessResult RunProgram(const std::vector<std::string>& argv)
{
    ProcessResult r;
    TempDir io;
    std::string outPath = io / "out", errPath = io / "err";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        r.err = "cannot start " + argv[0];
        return r;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

std::string CorpusDxfDir()
{
    std::string d = std::string(QUILLON_CORPUS_DIR) + "/dxf";
    std::error_code ec;
    return fs::is_directory(d, ec) ? d : std::string();
}

std::vector<std::string> CorpusDxfFiles()
{
    std::vector<std::string> v;
    std::string d = CorpusDxfDir();
    if (d.empty()) return v;
    for (const auto& n : FileNamesIn(d))
        if (n.size() > 4 && n.substr(n.size() - 4) == ".dxf") v.push_back(d + "/" + n);
    std::sort(v.begin(), v.end());
    return v;
}

bool EzdxfCheck(const std::vector<std::string>& files, std::map<std::string, EzdxfFile>& out, std::string& why)
{
    const std::string python = "/usr/bin/python3";
    if (!FileExists(python)) { why = "no /usr/bin/python3"; return false; }
    ProcessResult probe = RunProgram({python, "-c", "import ezdxf"});
    if (probe.exitCode != 0) { why = "ezdxf is not installed for /usr/bin/python3"; return false; }
    std::vector<std::string> argv = {python, CAD_EZDXF_CHECK};
    argv.insert(argv.end(), files.begin(), files.end());
    ProcessResult r = RunProgram(argv);
    if (r.exitCode != 0) { why = "ezdxf check failed: " + r.err.substr(0, 400); return false; }
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind, path;
        ls >> kind >> path;
        EzdxfFile& f = out[path];
        if (kind == "FILE") {
            std::string kv;
            while (ls >> kv) {
                auto eq = kv.find('=');
                std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
                if (k == "ok") f.ok = v == "1";
                else if (k == "version") f.version = v;
                else if (k == "errors") f.errors = std::stoi(v);
                else if (k == "fixes") f.fixes = std::stoi(v);
                else if (k == "reason") { std::string rest; std::getline(ls, rest); f.reason = v + rest; }
                else if (k == "ext" && v != "none") {
                    f.hasExtents = true;
                    std::istringstream es(v);
                    std::string num;
                    for (int i = 0; i < 6 && std::getline(es, num, ','); ++i) f.ext[i] = std::stod(num);
                }
            }
        } else if (kind == "COUNT") {
            std::string type;
            long n = 0;
            ls >> type >> n;
            f.counts[type] = n;
        } else if (kind == "MSG") {
            std::string rest;
            std::getline(ls, rest);
            f.messages.push_back(rest.substr(rest.empty() ? 0 : 1));
        }
    }
    return true;
}

} // namespace cadtest
