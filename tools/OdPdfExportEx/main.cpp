// OdPdfExportEx.exe <input> <output.pdf> [options]
// Writes the model space of a DXF (or DWG) drawing as a one-page vector PDF
// (the first layout that draws something when the model space draws nothing).
// Exit 0 only when the PDF was written.
#include "ExportCommand.h"
#include "GuardedMain.h"
#include <cstdio>

namespace {
int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    odpdf::ExportCommand cmd;
    std::string error;
    if (!odpdf::ParseExportCommand(args, cmd, error)) {
        std::fprintf(stderr, "OdPdfExportEx: %s\n", error.c_str());
        return 2;
    }
    std::string note;
    int rc = odpdf::RunExportCommand(cmd, error, note);
    if (rc != 0)
        std::fprintf(stderr, "OdPdfExportEx: %s\n", error.c_str());
    else if (!note.empty())
        std::printf("OdPdfExportEx: %s\n", note.c_str());
    return rc;
}
} // namespace

int main(int argc, char** argv) {
    return GuardedMain("OdPdfExportEx", [&] { return Run(argc, argv); });
}
