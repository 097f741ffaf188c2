#include "BmpSink.h"

#include "DibRows.h"
#include "LittleEndian.h"

#include <cstdint>

namespace mudraw {
namespace {
constexpr std::uint64_t kHeaderBytes = 14 + 40;
}

std::string BmpSink::Refusal(int width, int height) {
    // File and image sizes are 32-bit fields of the header.
    if (kHeaderBytes + DibRowBytes(width) * std::uint64_t(height) > 0xFFFFFFFFull)
        return "a BMP file cannot hold " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels (over 4 GB)";
    return {};
}

std::string BmpSink::Header(int width, int height) const {
    std::string h = "BM";
    PutU32(h, std::uint32_t(kHeaderBytes + DibRowBytes(width) * std::uint64_t(height)));
    PutU32(h, 0);
    PutU32(h, std::uint32_t(kHeaderBytes));
    return h + DibInfoHeader(width, height);
}

} // namespace mudraw
