// OdDwfExportEx.exe <input.dwg|dxf> <output.dwf> B6
// Writes a drawing as a DWF 6 package: the model space and each paper-space
// layout with content as ePlot sheets. Exit 0 only when the package was written.
#include "ExportCommand.h"
#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    oddwf::ExportCommand cmd;
    std::string note, error;
    if (!oddwf::ParseExportCommand(args, cmd, error)) {
        std::fprintf(stderr, "OdDwfExportEx: %s\n", error.c_str());
        return 2;
    }
    const int rc = oddwf::RunExportCommand(cmd, note, error);
    if (rc != 0) {
        std::fprintf(stderr, "OdDwfExportEx: %s\n", error.c_str());
        return rc;
    }
    std::printf("OdDwfExportEx: %s\n", note.c_str());
    return 0;
}
