#pragma once
#include "cad/Drawing.h"
#include "cad/Status.h"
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

// The one place the output format is chosen: DXF of the newest version; DWG
// is refused until a DWG writer exists. Empty when `path` can be written.
std::string RefuseOutput(const std::string& path);
cad::Status WriteDrawing(const cad::Drawing& d, const std::string& path);

} // namespace dwfimport
