#pragma once
#include <cad/DxfWriter.h>
#include <cad/ReadDrawing.h>
#include <string>
#include <vector>

namespace odcopy {

// The converter's command line: input, output, optional version word
// (ACAD12 ... ACAD2018, DWG2DXF, DXF2DWG) and the output format (dxf, dwg).
struct CopyCommand {
    std::string input, output;
    std::string versionWord; // empty: keep the input's version
    std::string format;      // "dxf" or "dwg"
};

// Parses argv (without the program name). Returns false and a reason when
// the arguments do not form a command.
bool ParseCopyCommand(const std::vector<std::string>& args, CopyCommand& cmd, std::string& error);

// Runs the command. Returns the process exit status: 0 written, 1 the input
// could not be read or the output not written, 2 a request we refuse.
// `error` gets a one-line reason whenever the status is not 0; `note` says
// in one line what was converted, kept raw or left out (see CopyNote.h), and
// last which proxy graphics are damaged (cad/proxy/GraphicsDamage.h).
int RunCopyCommand(const CopyCommand& cmd, std::string& error, std::string& note);

} // namespace odcopy
