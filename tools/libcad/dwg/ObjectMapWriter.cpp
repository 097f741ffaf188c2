#include "ObjectMapWriter.h"

#include <algorithm>

#include "Checksums.h"

namespace cad::dwg {
namespace {

constexpr std::size_t kMaxPiece = 2032; // size bytes and pairs, without the CRC

void PutUmc(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

// Signed: the last byte keeps six bits and the sign in 0x40.
void PutMc(std::vector<uint8_t>& out, int64_t v) {
    bool negative = v < 0;
    uint64_t a = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    while (a >= 0x40) {
        out.push_back(uint8_t(0x80 | (a & 0x7F)));
        a >>= 7;
    }
    out.push_back(uint8_t(a | (negative ? 0x40 : 0)));
}

void ClosePiece(std::vector<uint8_t>& out, std::size_t start) {
    std::size_t size = out.size() - start;
    out[start] = uint8_t(size >> 8);
    out[start + 1] = uint8_t(size);
    uint16_t crc = Crc16(0xC0C1, out.data() + start, size);
    out.push_back(uint8_t(crc >> 8));
    out.push_back(uint8_t(crc));
}

} // namespace

std::vector<uint8_t> WriteObjectMap(std::vector<MapEntry> entries) {
    auto byHandle = [](const MapEntry& a, const MapEntry& b) { return a.handle < b.handle; };
    if (!std::is_sorted(entries.begin(), entries.end(), byHandle))
        std::sort(entries.begin(), entries.end(), byHandle);
    std::vector<uint8_t> out, pair;
    std::size_t start = 0;
    uint64_t handle = 0;
    int64_t offset = 0;
    auto open = [&] {
        start = out.size();
        out.insert(out.end(), {0, 0});
        handle = 0;
        offset = 0;
    };
    open();
    for (const MapEntry& e : entries) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            pair.clear();
            PutUmc(pair, e.handle - handle);
            PutMc(pair, e.offset - offset);
            if (out.size() - start + pair.size() <= kMaxPiece)
                break;
            ClosePiece(out, start);
            open();
        }
        out.insert(out.end(), pair.begin(), pair.end());
        handle = e.handle;
        offset = e.offset;
    }
    if (out.size() - start > 2) {
        ClosePiece(out, start);
        open();
    }
    ClosePiece(out, start);
    return out;
}

bool AppendObjects(const std::vector<EncodedObject>& objects, std::vector<uint8_t>& out,
                   std::vector<uint8_t>& map, std::string& error) {
    std::vector<MapEntry> entries;
    entries.reserve(objects.size());
    std::size_t total = out.size();
    for (const EncodedObject& o : objects)
        total += o.bytes.size();
    if (total > 0x7FFFFFFF) {
        error = "drawing too large for a DWG file (2 GB)";
        return false;
    }
    out.reserve(total + total / 16); // room for the map and what follows
    for (const EncodedObject& o : objects) {
        entries.push_back({o.handle, int64_t(out.size())});
        out.insert(out.end(), o.bytes.begin(), o.bytes.end());
    }
    // Sorted by handle, a repeated or null handle sits at the front or beside its twin.
    std::sort(entries.begin(), entries.end(),
              [](const MapEntry& a, const MapEntry& b) { return a.handle < b.handle; });
    auto twin = std::adjacent_find(
        entries.begin(), entries.end(),
        [](const MapEntry& a, const MapEntry& b) { return a.handle == b.handle; });
    if (!entries.empty() && (entries.front().handle == 0 || twin != entries.end())) {
        error = "object handle " + std::to_string(entries.front().handle == 0 ? 0 : twin->handle) +
                " is not unique";
        return false;
    }
    map = WriteObjectMap(std::move(entries));
    return true;
}

} // namespace cad::dwg
