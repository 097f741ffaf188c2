// Stands in for every converter program in the scenario tests. Installed under each
// converter's file name, it writes the output its command line names:
//   OdCopyEx.exe, OdPdfExportEx.exe, PDF2CAD.exe, OdDwf*.exe:  in out ...
//   mudraw.exe ... -o DIR/%d.EXT ... in.pdf                     DIR/1.EXT
// FAKE_TOOL_DELAY_MS delays it; FAKE_TOOL_NO_OUTPUT makes it write nothing;
// FAKE_TOOL_LOG names a file that gets one line "<pid> <name>" per run.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

int main(int argc, char** argv) {
    const std::string self = argv[0];
    const std::string name = self.substr(self.rfind('/') + 1);
    if (const char* log = std::getenv("FAKE_TOOL_LOG")) std::ofstream(log, std::ios::app) << ::getpid() << ' ' << name << '\n';
    if (const char* delay = std::getenv("FAKE_TOOL_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    if (std::getenv("FAKE_TOOL_NO_OUTPUT")) return 0;
    std::string out;
    if (name == "mudraw.exe") {
        for (int i = 1; i + 1 < argc; ++i)
            if (std::string(argv[i]) == "-o") out = argv[i + 1];
        if (auto pos = out.rfind("%d"); pos != std::string::npos) out.replace(pos, 2, "1");
    } else if (argc > 2) {
        out = argv[2];
    }
    if (!out.empty()) std::ofstream(out) << "converted\n";
    return 0;
}
