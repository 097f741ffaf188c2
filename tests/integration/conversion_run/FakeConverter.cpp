// A stand-in converter whose behaviour the test chooses by its arguments:
//   ok OUT            write OUT at once
//   slow MS OUT       wait MS milliseconds, then write OUT
//   page DIR          write DIR/1.png
//   nothing           write nothing
//   crash             end by a signal
//   hang              never end
// Every run first appends "<pid> <args>" to $FAKE_CONVERTER_LOG when it is set.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

static int Write(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "converted\n";
    return out ? 0 : 1;
}

int main(int argc, char** argv) {
    if (const char* log = std::getenv("FAKE_CONVERTER_LOG")) {
        std::ofstream out(log, std::ios::app);
        out << ::getpid();
        for (int i = 1; i < argc; ++i) out << ' ' << argv[i];
        out << '\n';
    }
    if (argc < 2) return 2;
    const std::string what = argv[1];
    if (what == "ok" && argc > 2) return Write(argv[2]);
    if (what == "slow" && argc > 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return Write(argv[3]);
    }
    if (what == "page" && argc > 2) return Write(std::string(argv[2]) + "/1.png");
    if (what == "crash") std::raise(SIGSEGV);
    if (what == "hang") {
        for (;;) ::pause();
    }
    return 0;
}
