#include "WmfSink.h"

#include "DibRows.h"
#include "LittleEndian.h"

#include <cstdint>

namespace mudraw {
namespace {

constexpr int kMaxCoordinate = 32767; // metafile coordinates are 16-bit
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t kUnitsPerInch = 96; // one logical unit is one screen pixel
constexpr std::uint16_t kMetaHeaderWords = 9;
constexpr std::uint32_t kPointRecordWords = 5;
constexpr std::uint32_t kEofWords = 3;
constexpr std::uint64_t kStretchDibFixedBytes = 4 + 2 + 4 + 2 + 8 * 2 + 40;

std::uint64_t bitmapRecordWords(int width, int height) {
    return (kStretchDibFixedBytes + dibRowBytes(width) * std::uint64_t(height)) / 2;
}

std::string placeableHeader(int width, int height) {
    std::string h;
    putU32(h, kPlaceableKey);
    putU16(h, 0); // handle, unused in a file
    putU16(h, 0); // bounding box left, top, right, bottom
    putU16(h, 0);
    putU16(h, std::uint16_t(width));
    putU16(h, std::uint16_t(height));
    putU16(h, kUnitsPerInch);
    putU32(h, 0);
    std::uint16_t checksum = 0;
    for (size_t i = 0; i < h.size(); i += 2)
        checksum ^= std::uint16_t(std::uint8_t(h[i]) | (std::uint8_t(h[i + 1]) << 8));
    putU16(h, checksum);
    return h;
}

void putPointRecord(std::string& out, std::uint16_t function, int x, int y) {
    putU32(out, kPointRecordWords);
    putU16(out, function);
    putU16(out, std::uint16_t(y));
    putU16(out, std::uint16_t(x));
}

} // namespace

std::string WmfSink::refusal(int width, int height) {
    if (width > kMaxCoordinate || height > kMaxCoordinate)
        return "a WMF file cannot hold " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels (at most " + std::to_string(kMaxCoordinate) + " a side)";
    return {};
}

std::string WmfSink::header(int width, int height) const {
    const std::uint32_t bitmapWords = std::uint32_t(bitmapRecordWords(width, height));
    std::string h = placeableHeader(width, height);
    putU16(h, 1); // memory metafile
    putU16(h, kMetaHeaderWords);
    putU16(h, 0x0300); // Windows 3.0 format
    putU32(h, kMetaHeaderWords + 2 * kPointRecordWords + bitmapWords + kEofWords);
    putU16(h, 0);           // no objects
    putU32(h, bitmapWords); // largest record
    putU16(h, 0);
    putPointRecord(h, 0x020B, 0, 0);          // SETWINDOWORG
    putPointRecord(h, 0x020C, width, height); // SETWINDOWEXT
    putU32(h, bitmapWords);
    putU16(h, 0x0F43);                // STRETCHDIB
    putU32(h, 0x00CC0020);            // SRCCOPY
    putU16(h, 0);                     // DIB_RGB_COLORS
    putU16(h, std::uint16_t(height)); // source height, width, y, x
    putU16(h, std::uint16_t(width));
    putU16(h, 0);
    putU16(h, 0);
    putU16(h, std::uint16_t(height)); // destination height, width, y, x
    putU16(h, std::uint16_t(width));
    putU16(h, 0);
    putU16(h, 0);
    return h + dibInfoHeader(width, height);
}

std::string WmfSink::trailer() const {
    std::string eof;
    putU32(eof, kEofWords);
    putU16(eof, 0x0000);
    return eof;
}

} // namespace mudraw
