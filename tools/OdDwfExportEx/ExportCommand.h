#pragma once
#include <string>
#include <vector>

namespace oddwf {

// The converter's command line: input drawing, output DWF, format word.
// "B6" (the only one): a DWF 6 package with binary W2D streams.
struct ExportCommand {
    std::string input, output;
};

// Parses argv (without the program name); false and a reason when the
// arguments do not form a command.
bool ParseExportCommand(const std::vector<std::string>& args, ExportCommand& cmd,
                        std::string& error);

// Runs the command: 0 written (`note` says what the package holds and what
// was left out), 1 the input could not be read or the output not written,
// 2 a request we refuse. `error` gets a one-line reason unless 0.
int RunExportCommand(const ExportCommand& cmd, std::string& note, std::string& error);

} // namespace oddwf
