#pragma once
// The files a batch converts: the files named, and the accepted files inside the
// folders named (directly, or in the whole tree), sorted and without repeats.
#include <string>
#include <vector>

#include "conversion/ConversionMode.h"

namespace batch {

struct InputFile {
    std::string path;
    // The file's folder below the folder it was found in ("" for a file named itself
    // or directly inside), the part of the tree an output folder keeps.
    std::string subfolder;
    bool operator==(const InputFile&) const = default;
};

struct InputScan {
    std::vector<InputFile> files; // sorted by path
    std::string error;            // a path that is missing or not an input; one line
};

// A folder scan passes over `outputFolder` (when not empty): a batch whose outputs go
// inside its input tree never takes them for inputs the next time.
InputScan CollectInputs(conversion::ConversionMode mode, const std::vector<std::string>& paths,
                        bool recursive, const std::string& outputFolder = {});

} // namespace batch
