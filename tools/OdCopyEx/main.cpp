// OdCopyEx.exe <input> <output> [version word] <dxf|dwg>
// Converts a DXF (or, with the DWG reader, a DWG) drawing to DXF of the
// requested version. Exit 0 only when the output was written.
#include "CopyCommand.h"
#include "GuardedMain.h"
#include <cstdio>

namespace {
int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    odcopy::CopyCommand cmd;
    std::string error;
    if (!odcopy::ParseCopyCommand(args, cmd, error)) {
        std::fprintf(stderr, "OdCopyEx: %s\n", error.c_str());
        return 2;
    }
    std::string note;
    int rc = odcopy::RunCopyCommand(cmd, error, note);
    if (rc != 0)
        std::fprintf(stderr, "OdCopyEx: %s\n", error.c_str());
    // Nothing is left out silently: say what the target version could not
    // hold and what could not be decoded from the input.
    else if (!note.empty())
        std::printf("OdCopyEx: %s\n", note.c_str());
    return rc;
}
} // namespace

int main(int argc, char** argv) {
    return GuardedMain("OdCopyEx", [&] { return Run(argc, argv); });
}
