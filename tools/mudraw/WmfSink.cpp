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

std::uint64_t BitmapRecordWords(int width, int height) {
    return (kStretchDibFixedBytes + DibRowBytes(width) * std::uint64_t(height)) / 2;
}

std::string PlaceableHeader(int width, int height) {
    std::string h;
    PutU32(h, kPlaceableKey);
    PutU16(h, 0); // handle, unused in a file
    PutU16(h, 0); // bounding box left, top, right, bottom
    PutU16(h, 0);
    PutU16(h, std::uint16_t(width));
    PutU16(h, std::uint16_t(height));
    PutU16(h, kUnitsPerInch);
    PutU32(h, 0);
    std::uint16_t checksum = 0;
    for (size_t i = 0; i < h.size(); i += 2)
        checksum ^= std::uint16_t(std::uint8_t(h[i]) | (std::uint8_t(h[i + 1]) << 8));
    PutU16(h, checksum);
    return h;
}

void PutPointRecord(std::string& out, std::uint16_t function, int x, int y) {
    PutU32(out, kPointRecordWords);
    PutU16(out, function);
    PutU16(out, std::uint16_t(y));
    PutU16(out, std::uint16_t(x));
}

} // namespace

std::string WmfSink::Refusal(int width, int height) {
    if (width > kMaxCoordinate || height > kMaxCoordinate)
        return "a WMF file cannot hold " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels (at most " + std::to_string(kMaxCoordinate) + " a side)";
    return {};
}

std::string WmfSink::Header(int width, int height) const {
    const std::uint32_t bitmapWords = std::uint32_t(BitmapRecordWords(width, height));
    std::string h = PlaceableHeader(width, height);
    PutU16(h, 1); // memory metafile
    PutU16(h, kMetaHeaderWords);
    PutU16(h, 0x0300); // Windows 3.0 format
    PutU32(h, kMetaHeaderWords + 2 * kPointRecordWords + bitmapWords + kEofWords);
    PutU16(h, 0);           // no objects
    PutU32(h, bitmapWords); // largest record
    PutU16(h, 0);
    PutPointRecord(h, 0x020B, 0, 0);          // SETWINDOWORG
    PutPointRecord(h, 0x020C, width, height); // SETWINDOWEXT
    PutU32(h, bitmapWords);
    PutU16(h, 0x0F43);                // STRETCHDIB
    PutU32(h, 0x00CC0020);            // SRCCOPY
    PutU16(h, 0);                     // DIB_RGB_COLORS
    PutU16(h, std::uint16_t(height)); // source height, width, y, x
    PutU16(h, std::uint16_t(width));
    PutU16(h, 0);
    PutU16(h, 0);
    PutU16(h, std::uint16_t(height)); // destination height, width, y, x
    PutU16(h, std::uint16_t(width));
    PutU16(h, 0);
    PutU16(h, 0);
    return h + DibInfoHeader(width, height);
}

std::string WmfSink::Trailer() const {
    std::string eof;
    PutU32(eof, kEofWords);
    PutU16(eof, 0x0000);
    return eof;
}

} // namespace mudraw
