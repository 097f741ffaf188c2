#include "BmpSink.h"

#include "DibRows.h"
#include "LittleEndian.h"

#include <cstdint>

namespace mudraw {
namespace {
constexpr std::uint64_t kHeaderBytes = 14 + 40;
}

std::string BmpSink::refusal(int width, int height) {
    // File and image sizes are 32-bit fields of the header.
    if (kHeaderBytes + dibRowBytes(width) * std::uint64_t(height) > 0xFFFFFFFFull)
        return "a BMP file cannot hold " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels (over 4 GB)";
    return {};
}

std::string BmpSink::header(int width, int height) const {
    std::string h = "BM";
    putU32(h, std::uint32_t(kHeaderBytes + dibRowBytes(width) * std::uint64_t(height)));
    putU32(h, 0);
    putU32(h, std::uint32_t(kHeaderBytes));
    return h + dibInfoHeader(width, height);
}

} // namespace mudraw
