#pragma once
// One row's conversion, everything a worker needs without reading a control.
#include <cstdint>
#include <string>
#include <vector>

#include "conversion/CommandLine.h"

namespace conversion {

// A row control the window hands out by id (0: none); the window maps it back to the
// control and drops updates for a control that is gone.
struct ControlRef {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ControlRef&) const = default;
};

struct ConvertJob {
    std::string strInput;
    std::string strOutput;  // a file, or for cad2pic the folder of the page images
    std::string strTemp;    // intermediate file of a two-step kind
    std::string strCmdLine;   // rendered, for the log
    std::string strCmdLine2;  // empty for one-step kinds
    std::vector<std::string> argvCmdLine;   // what the first tool is started with
    std::vector<std::string> argvCmdLine2;  // empty for one-step kinds
    ControlRef pProgress;       // row control "progress"
    ControlRef pProgressValue;  // row control "ProgressValue"

    void SetCmdLine(const CommandLine& cmd);
    void SetCmdLine2(const CommandLine& cmd);

    bool operator==(const ConvertJob&) const = default;
};

}  // namespace conversion
