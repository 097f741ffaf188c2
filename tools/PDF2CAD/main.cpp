// PDF2CAD.exe: converts the vector content of a PDF into a DXF drawing.
//   PDF2CAD.exe "in.pdf" "out.dxf" "Tools/pdf2cad.ini"
// The settings file chooses one drawing for all pages side by side, or one
// per page. Exit status 0 only when the output exists; otherwise one line on
// stderr and no output file.

#include "GuardedMain.h"
#include "MultiPageMode.h"
#include "Pdf2Cad.h"

#include <cstdio>
#include <string>

namespace {
int Run(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "PDF2CAD: usage: PDF2CAD.exe in.pdf out.dxf [settings.ini]\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    const auto mode =
        argc > 3 ? pdf2cad::ReadMultiPageMode(argv[3]) : pdf2cad::MultiPageMode::AddHorizontally;
    std::string error;
    if (!pdf2cad::ConvertPdfToDxf(input, output, mode, error)) {
        std::fprintf(stderr, "PDF2CAD: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    return GuardedMain("PDF2CAD", [&] { return Run(argc, argv); });
}
