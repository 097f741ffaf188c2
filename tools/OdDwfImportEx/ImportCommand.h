#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
#include <map>
#include <string>
#include <vector>

namespace dwfimport {

// The converter's command line: the DWF to read and the drawing to write
// (".dxf", or ".dwg" once the DWG writer is there).
struct ImportCommand {
    std::string input, output;
};

// Parses argv (without the program name); false and a reason when the
// arguments do not form a command.
bool ParseImportCommand(const std::vector<std::string>& args, ImportCommand& cmd,
                        std::string& error);

// Runs the command. Returns the exit status: 0 written, 1 the input could not
// be read or the output not written, 2 a request we refuse. `error` gets a
// one-line reason whenever the status is not 0; `note` says in one line what
// the drawing does not hold of the input (empty: everything).
int RunImport(const ImportCommand& cmd, std::string& error, std::string& note);

// The one place the output format is chosen: DXF or DWG of the newest
// version (DWG refused in a build without the DWG writer). RefuseOutput is
// empty when `path` can be written; WriteDrawing adds to `leftOut` what the
// format could not hold.
std::string RefuseOutput(const std::string& path);
cad::Status WriteDrawing(const cad::Drawing& d, const std::string& path,
                         std::map<std::string, std::size_t>& leftOut);

} // namespace dwfimport
