// A stand-in converter whose behaviour the test chooses by its arguments:
//   ok OUT            write OUT at once
//   slow MS OUT       wait MS milliseconds, then write OUT
//   page DIR          write DIR/1.png
//   nothing           write nothing
//   crash             end by a signal
//   hang              never end
//   forkhang PIDFILE  start a child that never ends, write its pid to PIDFILE, never end
//   forkexit PIDFILE  start a child that never ends, write its pid to PIDFILE, exit 0
//   spin              use the processor without end
//   fail CODE LINE... write each LINE to stderr, exit with CODE
//   note TEXT OUT     write OUT, TEXT on stdout
//   flood N TEXT      write TEXT N times to stdout and to stderr, then "end" to each
// Every run first appends "<pid> <args>" to $FAKE_CONVERTER_LOG when it is set.
#include <chrono>
#include <csignal>
#include <cstdio>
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
    if (what == "crash") {
        // A sanitizer's own handler would turn the signal into an exit.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    if (what == "fail" && argc > 2) {
        for (int i = 3; i < argc; ++i) std::fprintf(stderr, "%s\n", argv[i]);
        return std::atoi(argv[2]);
    }
    if (what == "note" && argc > 3) {
        std::printf("%s\n", argv[2]);
        return Write(argv[3]);
    }
    if (what == "flood" && argc > 3) {
        for (long i = std::atol(argv[2]); i > 0; --i) {
            std::fputs(argv[3], stdout);
            std::fputs(argv[3], stderr);
        }
        std::puts("end");
        std::fputs("end\n", stderr);
        return 0;
    }
    if ((what == "forkhang" || what == "forkexit") && argc > 2) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (;;) ::pause();
        }
        {
            // Written whole under another name first, so a reader never sees half of it.
            const std::string part = std::string(argv[2]) + ".part";
            std::ofstream(part) << child << '\n';
            std::rename(part.c_str(), argv[2]);
        }
        if (what == "forkexit") return 0;
        for (;;) ::pause();
    }
    if (what == "spin") {
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
    }
    if (what == "hang") {
        for (;;) ::pause();
    }
    return 0;
}
