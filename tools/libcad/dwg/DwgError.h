#pragma once
#include <stdexcept>
#include <string>

namespace cad::dwg {

// Raised inside the reader when the bytes contradict the format (overrun,
// impossible count, bad offset). It never leaves ReadDwg: callers get a
// one-line reason instead.
class DwgError : public std::runtime_error {
  public:
    explicit DwgError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace cad::dwg
