// OdDwfImportEx.exe <input.dwf> <output.dwg|output.dxf>
// Turns the 2D sheets of a DWF into a drawing. Exit 0 only when the output
// was written; what it could not take over is said on stdout.
#include "ImportCommand.h"
#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    dwfimport::ImportCommand cmd;
    std::string error;
    if (!dwfimport::ParseImportCommand(args, cmd, error)) {
        std::fprintf(stderr, "OdDwfImportEx: %s\n", error.c_str());
        return 2;
    }
    std::string note;
    int rc = dwfimport::RunImport(cmd, error, note);
    if (rc != 0)
        std::fprintf(stderr, "OdDwfImportEx: %s\n", error.c_str());
    else if (!note.empty())
        std::printf("OdDwfImportEx: %s\n", note.c_str());
    return rc;
}
