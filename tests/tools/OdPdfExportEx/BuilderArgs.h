#pragma once
// The arguments the window's command line builder gives OdPdfExportEx.exe for
// CAD to PDF, split as the tool receives them.
#include <optional>
#include <string>
#include <vector>

namespace rendertest {

struct PdfRequest {
    bool colour = true;
    bool keepBackground = true;
    std::optional<std::string> pageSize = std::string("800 * 600");
    std::string resolution = "600";
};

struct BuiltCommand {
    std::string rendered;            // the argument text as logged
    std::vector<std::string> argv;   // without the program
    std::string output;              // the PDF the job expects
};

// Output into `outputFolder` (the custom folder option), named as the window names it.
BuiltCommand BuildPdfCommand(const std::string& input, const std::string& outputFolder, const PdfRequest& request);

std::string ExporterPath();

} // namespace rendertest
