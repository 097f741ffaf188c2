#pragma once
#include <cadrender/PageOutput.h>
#include <string>
#include <vector>

namespace odpdf {

// The converter's command line: input, output PDF, then options
// (--outputcolor GrayClr, --bkcolor black, --paper Custom --paper-width W
// --paper-height H, --geom-res R --color-res R --bw-res R, --color-policy AsIs|Gray).
struct ExportCommand {
    std::string input, output;
    cadrender::PageSize page; // 800 x 600 unless both or either is given
    cadrender::RenderOptions render;
    int geomRes = 600, colorRes = 600, bwRes = 600;
};

// Parses argv (without the program name). Returns false and a reason when the
// arguments do not form a command.
bool ParseExportCommand(const std::vector<std::string>& args, ExportCommand& cmd,
                        std::string& error);

// Runs the command: 0 written, 1 the input could not be read or the output not
// written, 2 a request we refuse. `error` gets a one-line reason unless 0; `note`
// says what the PDF leaves out of the drawing, what the page shows when that is
// not the plain model space, and a warning when it is blank although the drawing
// has entities (empty when there is nothing to say).
int RunExportCommand(const ExportCommand& cmd, std::string& error, std::string& note);

} // namespace odpdf
