// mudraw.exe: renders every page of a PDF to an image file, fitted to a size.
//   mudraw.exe -B 1000 -w W -h H -o "DIR/%d.png" "in.pdf"
//   mudraw.exe -a "WORKDIR" -w W -h H -o "DIR/%d.svg" "in.pdf"
// Exit status 0 only when every page was written; otherwise one line on stderr.

#include "DrawOptions.h"
#include "DrawRun.h"
#include "GuardedMain.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
int Run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = mudraw::ParseDrawOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "mudraw: %s\n", error.c_str());
        return 2;
    }
    for (const std::string& warning : options->warnings)
        std::fprintf(stderr, "mudraw: warning: %s\n", warning.c_str());
    if (!mudraw::DrawDocument(*options, error)) {
        std::fprintf(stderr, "mudraw: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    return GuardedMain("mudraw", [&] { return Run(argc, argv); });
}
