#pragma once
#include <cstddef>
#include <string>

#include "cad/Status.h"

namespace cad {

// Writes `size` bytes to `path` so that readers never see half a file (through
// outputfile::AtomicFile: unnamed until complete). On failure nothing is left behind.
Status WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

} // namespace cad
