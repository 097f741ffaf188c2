#pragma once

#include <string>

namespace outputfile {

// True when writing `output` would overwrite the file `input` (the same path,
// or another name of the same file).
bool SameFile(const std::string& input, const std::string& output);

} // namespace outputfile
