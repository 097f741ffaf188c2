// Runs an LLVMFuzzerTestOneInput entry point without libFuzzer: every seed once,
// then a fixed number of deterministic mutations of the seeds, bounded in time.
// A crash leaves the offending input in crash-<program>.bin for replay:
//   <program> crash-<program>.bin
// --dict FILE (libFuzzer's format: one "token" a line, \xNN escapes) adds mutations
// that put the file's tokens into the input: huge angles, counts, nested references.
// --input-seconds S saves an input that runs longer than S in hang-<program>.bin and
// ends with a failure.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> g_current;
std::string g_crashPath, g_hangPath;

void Save(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ssize_t ignored = ::write(fd, g_current.data(), g_current.size());
        (void)ignored;
        ::close(fd);
    }
}

void OnHang(int) {
    Save(g_hangPath);
    static const char msg[] = "fuzz: an input ran too long, saved\n";
    ssize_t ignored = ::write(2, msg, sizeof msg - 1);
    (void)ignored;
    ::_exit(3);
}

void OnCrash(int sig) {
    Save(g_crashPath);
    static const char msg[] = "fuzz: crash, input saved\n";
    ssize_t ignored = ::write(2, msg, sizeof msg - 1);
    (void)ignored;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

struct Rng {
    std::uint64_t s;
    std::uint64_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(Next() % n) : 0; }
};

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Token = std::vector<std::uint8_t>;

// The quoted part of each line of a libFuzzer dictionary, escapes resolved.
std::vector<Token> ReadDictionary(const std::filesystem::path& p) {
    std::vector<Token> tokens;
    std::ifstream in(p, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const std::size_t open = line.find('"'), close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        Token t;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close && line[i + 1] == 'x' && i + 3 < close) {
                t.push_back(static_cast<std::uint8_t>(std::strtoul(line.substr(i + 2, 2).c_str(), nullptr, 16)));
                i += 3;
            } else if (line[i] == '\\' && i + 1 < close) {
                t.push_back(static_cast<std::uint8_t>(line[++i]));
            } else {
                t.push_back(static_cast<std::uint8_t>(line[i]));
            }
        }
        if (!t.empty()) tokens.push_back(std::move(t));
    }
    return tokens;
}

std::vector<Token> g_dictionary;

void Mutate(std::vector<std::uint8_t>& d, const std::vector<std::vector<std::uint8_t>>& seeds,
            Rng& rng, std::size_t maxLen) {
    static const std::uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x20, 0x0A};
    int rounds = 1 + static_cast<int>(rng.Below(4));
    for (int r = 0; r < rounds; ++r) {
        const std::size_t op = rng.Below(g_dictionary.empty() ? 8 : 10);
        switch (op) {
        case 0:  // flip a bit
            if (!d.empty()) d[rng.Below(d.size())] ^= static_cast<std::uint8_t>(1u << rng.Below(8));
            break;
        case 1:  // random byte
            if (!d.empty()) d[rng.Below(d.size())] = static_cast<std::uint8_t>(rng.Next());
            break;
        case 2:  // interesting byte
            if (!d.empty()) d[rng.Below(d.size())] = kInteresting[rng.Below(sizeof kInteresting)];
            break;
        case 3:  // insert bytes
            if (d.size() < maxLen) {
                std::size_t at = rng.Below(d.size() + 1), n = 1 + rng.Below(16);
                d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), n,
                         static_cast<std::uint8_t>(rng.Next()));
            }
            break;
        case 4:  // erase a range
            if (!d.empty()) {
                std::size_t at = rng.Below(d.size());
                std::size_t n = 1 + rng.Below(std::min<std::size_t>(d.size() - at, 64));
                d.erase(d.begin() + static_cast<std::ptrdiff_t>(at),
                        d.begin() + static_cast<std::ptrdiff_t>(at + n));
            }
            break;
        case 5:  // truncate
            if (!d.empty()) d.resize(rng.Below(d.size()));
            break;
        case 6:  // duplicate a range
            if (!d.empty() && d.size() < maxLen) {
                std::size_t at = rng.Below(d.size());
                std::size_t n = 1 + rng.Below(std::min<std::size_t>(d.size() - at, 256));
                std::vector<std::uint8_t> piece(d.begin() + static_cast<std::ptrdiff_t>(at),
                                                d.begin() + static_cast<std::ptrdiff_t>(at + n));
                d.insert(d.begin() + static_cast<std::ptrdiff_t>(rng.Below(d.size() + 1)),
                         piece.begin(), piece.end());
            }
            break;
        case 8:  // insert a dictionary token
        case 9: {  // overwrite with one
            const Token& t = g_dictionary[rng.Below(g_dictionary.size())];
            std::size_t at = rng.Below(d.size() + 1);
            if (op == 8 || at + t.size() > d.size()) {
                if (d.size() + t.size() <= maxLen)
                    d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), t.begin(), t.end());
            } else {
                std::copy(t.begin(), t.end(), d.begin() + static_cast<std::ptrdiff_t>(at));
            }
            break;
        }
        case 7:  // splice with another seed
            if (!seeds.empty()) {
                const auto& other = seeds[rng.Below(seeds.size())];
                if (!other.empty()) {
                    std::size_t cut = rng.Below(d.size() + 1);
                    std::size_t from = rng.Below(other.size());
                    d.resize(cut);
                    d.insert(d.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                }
            }
            break;
        }
    }
    if (d.size() > maxLen) d.resize(maxLen);
}

}  // namespace

int main(int argc, char** argv) {
    long iterations = 2000;
    double seconds = 60;
    std::size_t maxLen = 4u << 20;
    std::uint64_t seed = 1;
    int inputSeconds = 0;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--iterations" && i + 1 < argc) iterations = std::atol(argv[++i]);
        else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--max-len" && i + 1 < argc) maxLen = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--dict" && i + 1 < argc) g_dictionary = ReadDictionary(argv[++i]);
        else if (a == "--input-seconds" && i + 1 < argc) inputSeconds = std::atoi(argv[++i]);
        else inputs.emplace_back(a);
    }
    g_crashPath = "crash-" + std::filesystem::path(argv[0]).filename().string() + ".bin";
    g_hangPath = "hang-" + std::filesystem::path(argv[0]).filename().string() + ".bin";
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, OnCrash);
    if (inputSeconds > 0) std::signal(SIGALRM, OnHang);
    // Each input gets its own alarm; 0 leaves hangs to the caller's timeout.
    auto run = [&] {
        if (inputSeconds > 0) ::alarm(static_cast<unsigned>(inputSeconds));
        LLVMFuzzerTestOneInput(g_current.data(), g_current.size());
        if (inputSeconds > 0) ::alarm(0);
    };

    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& in : inputs) {
        std::error_code ec;
        if (std::filesystem::is_directory(in, ec)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(in, ec))
                if (e.is_regular_file()) seeds.push_back(ReadFile(e.path()));
        } else if (std::filesystem::is_regular_file(in, ec)) {
            seeds.push_back(ReadFile(in));
        }
    }
    if (seeds.empty()) seeds.emplace_back();  // still exercise the empty input

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    long runs = 0;
    for (const auto& s : seeds) {
        g_current = s;
        run();
        ++runs;
    }
    Rng rng{seed * 0x9E3779B97F4A7C15ull + 1};
    for (long i = 0; i < iterations && std::chrono::steady_clock::now() < deadline; ++i) {
        g_current = seeds[rng.Below(seeds.size())];
        Mutate(g_current, seeds, rng, maxLen);
        run();
        ++runs;
    }
    std::printf("fuzz: %ld inputs from %zu seeds (%zu dictionary tokens), no crash\n", runs,
                seeds.size(), g_dictionary.size());
    return 0;
}
