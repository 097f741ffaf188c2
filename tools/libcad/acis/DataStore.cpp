#include "acis/DataStore.h"

#include <cstring>

#include "acis/AcisFile.h"

namespace cad::acis {
namespace {

using store::kBlobReference;
using store::kSegmentHeader;

class Bytes {
  public:
    explicit Bytes(std::span<const uint8_t> b) : m_b(b) {}
    bool Has(uint64_t at, uint64_t n) const { return at <= m_b.size() && n <= m_b.size() - at; }
    template <class T> T At(uint64_t at) const {
        T v{};
        if (Has(at, sizeof v))
            std::memcpy(&v, m_b.data() + at, sizeof v);
        else
            throw 0;
        return v;
    }
    std::span<const uint8_t> Span(uint64_t at, uint64_t n) const { return m_b.subspan(at, n); }

  private:
    std::span<const uint8_t> m_b;
};

struct IndexEntry {
    uint32_t segment, offset;
};

} // namespace

StoredBodies ReadDataStore(std::span<const uint8_t> section) {
    StoredBodies out;
    Bytes b(section);
    try {
        uint32_t segIndexOffset = b.At<uint32_t>(24);
        uint32_t segCount = b.At<uint32_t>(32);
        uint32_t dataIndexSeg = b.At<uint32_t>(40);
        if (!b.Has(segIndexOffset + kSegmentHeader, uint64_t(segCount) * 12))
            throw 0;
        std::vector<uint64_t> segStart(segCount);
        for (uint32_t k = 0; k < segCount; ++k)
            segStart[k] = b.At<uint64_t>(segIndexOffset + kSegmentHeader + k * 12ull);
        if (dataIndexSeg >= segCount)
            throw 0;
        uint64_t di = segStart[dataIndexSeg] + kSegmentHeader;
        uint32_t entries = b.At<uint32_t>(di);
        if (!b.Has(di + 8, uint64_t(entries) * 12))
            throw 0;
        std::map<uint32_t, std::vector<uint32_t>> bySegment;
        for (uint32_t k = 0; k < entries; ++k) {
            uint32_t seg = b.At<uint32_t>(di + 8 + k * 12ull);
            uint32_t off = b.At<uint32_t>(di + 12 + k * 12ull);
            if (seg == 0)
                continue; // a stub
            if (seg >= segCount) {
                ++out.damaged;
                continue;
            }
            bySegment[seg].push_back(off);
        }
        for (const auto& [seg, offsets] : bySegment) {
            uint64_t start = segStart[seg];
            // The records' data starts at the segment's object alignment (in 16 bytes).
            uint64_t dataStart = start + uint64_t(b.At<uint32_t>(start + 36)) * 16;
            for (uint32_t off : offsets) {
                try {
                    uint64_t h = start + kSegmentHeader + off;
                    uint64_t handle = b.At<uint64_t>(h + 8);
                    uint64_t at = dataStart + b.At<uint32_t>(h + 16);
                    uint32_t size = b.At<uint32_t>(at);
                    if (size == kBlobReference || !b.Has(at + 4, size)) {
                        ++out.damaged; // pages of a large body: not read
                        continue;
                    }
                    std::span<const uint8_t> d = b.Span(at + 4, size);
                    std::string data(reinterpret_cast<const char*>(d.data()), d.size());
                    if (IsSab(data))
                        out.byHandle[handle] = std::move(data);
                    else
                        ++out.others;
                } catch (int) {
                    ++out.damaged;
                }
            }
        }
    } catch (int) {
        ++out.damaged;
    }
    return out;
}

} // namespace cad::acis
