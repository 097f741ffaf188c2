#pragma once
#include <string>

namespace companion {

// SHA-256 of the file's bytes as 64 lower-case hexadecimal digits; empty when it
// cannot be read.
std::string Sha256OfFile(const std::string& path);

}  // namespace companion
