#pragma once

#include <string>

namespace pdfsupport {

// True when writing `output` would overwrite the file `input` (the same path,
// or another name of the same file).
bool sameFile(const std::string& input, const std::string& output);

} // namespace pdfsupport
