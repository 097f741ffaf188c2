#include "DataStoreWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "FileParts.h"
#include "acis/DataStore.h"

namespace cad::dwg {
namespace {

using namespace acis::store;
using Bytes = std::vector<uint8_t>;

// Filler bytes: after a segment's data, before its names (system data) and before the
// records (object data), as the files of the program that made the format hold them.
constexpr uint8_t kPad = 0x70, kSystemFill = 0x73, kObjectFill = 0x62;
constexpr uint32_t kRevision = 1; // the store as first saved
constexpr uint64_t kSchemaIndexTag = 0x0af10c;

// One property of a schema: flags (1 or 8: a further value follows the type), the name, the
// value type (its size is the type's, below) and the values.
struct Property {
    uint32_t flags;
    const char* name;
    uint32_t type;
    uint32_t further;
    std::vector<uint64_t> values;
};
struct Schema {
    const char* name;
    std::vector<uint64_t> indexes; // of the attributes below
    std::vector<Property> properties;
};
constexpr std::array<uint32_t, 16> kTypeSize = {0, 0, 2, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 0, 0, 0};

// The schema of the bodies' records, then the system schemas that qualify it. Its id
// property and its own index list name the attributes, one per system schema.
const Schema kSchemas[] = {
    {"AcDb3DSolid_ASM_Data",
     {0, 1},
     {{0, "AcDbDs::ID", 10, 0, {2, 3}}, {0, "ASM_Data", 15, 0, {}}}},
    {"AcDbDs::TreatedAsObjectDataSchema", {}, {{0, "AcDbDs::TreatedAsObjectData", 1, 0, {}}}},
    {"AcDbDs::LegacySchema", {}, {{0, "AcDbDs::Legacy", 1, 0, {}}}},
    {"AcDbDs::IndexedPropertySchema", {}, {{0, "AcDs:Indexable", 1, 0, {}}}},
    {"AcDbDs::HandleAttributeSchema", {}, {{8, "AcDbDs::HandleAttribute", 7, 1, {0}}}},
};
constexpr uint32_t kBodySchema = 0;
// The bodies' attributes: the system schema each belongs to and its value.
struct Attribute {
    uint32_t schema, value;
};
constexpr Attribute kAttributes[] = {{1, 1}, {2, 1}, {3, 1}, {4, 0}};

// Segment numbers of the layout: 0 is never used, the data segments follow the indexes.
constexpr uint32_t kSegmentIndex = 1, kDataIndex = 2, kFirstData = 3;

void PutText(Bytes& b, std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

void Fill(Bytes& b, size_t size, uint8_t with) {
    if (b.size() < size)
        b.resize(size, with);
}

size_t Align(size_t n, size_t unit) {
    return (n + unit - 1) / unit * unit;
}

struct Segment {
    const char* name;
    Bytes data; // what follows the header, unpadded
    // Where the names (system data) or the records (object data) start, in 16 bytes from
    // the segment's start; 0 when it has none.
    uint32_t systemAt = 0, objectAt = 0;
    uint8_t pad = kPad;
    size_t Size() const { return Align(kSegmentHeader + data.size(), kSegmentUnit); }
};

// Data that follows `part` from the next 16-byte boundary of the segment (its header
// counted), the gap filled; returns that boundary in 16 bytes.
uint32_t AlignWithin(Bytes& part, uint8_t fill) {
    size_t at = Align(kSegmentHeader + part.size(), 16);
    Fill(part, at - kSegmentHeader, fill);
    return uint32_t(at / 16);
}

Bytes SegmentBytes(const Segment& s, uint32_t index) {
    Bytes out;
    PutLe(out, kSegmentSignature, 2);
    out.insert(out.end(), s.name, s.name + 6);
    PutLe(out, index, 4);
    PutLe(out, 0, 4); // 1 only in the pages of a large record
    PutLe(out, s.Size(), 4);
    PutLe(out, 0, 4);
    PutLe(out, kRevision, 4);
    PutLe(out, 0, 4);
    PutLe(out, s.systemAt, 4);
    PutLe(out, s.objectAt, 4);
    out.insert(out.end(), 8, 0x55);
    out.insert(out.end(), s.data.begin(), s.data.end());
    Fill(out, s.Size(), s.pad);
    return out;
}

// Where one record lies: its data segment and the offset of its header there.
struct Placed {
    uint32_t segment, header;
};

// The records in data segments of at most kMaxRecord bytes of records each (one larger
// record alone); `placed` in the bodies' order.
std::vector<Segment> DataSegments(const std::vector<StoreBody>& bodies,
                                  std::vector<Placed>& placed) {
    std::vector<Segment> out;
    for (size_t first = 0; first < bodies.size();) {
        size_t last = first, total = 0;
        while (last < bodies.size() &&
               (last == first || total + 4 + bodies[last].data.size() <= kMaxRecord))
            total += 4 + bodies[last++].data.size();
        Segment s{"_data_", {}};
        Bytes records;
        for (size_t i = first; i < last; ++i) {
            placed.push_back({kFirstData + uint32_t(out.size()), uint32_t(s.data.size())});
            PutLe(s.data, kRecordHeader, 4);
            PutLe(s.data, 1, 4);
            PutLe(s.data, bodies[i].handle, 8);
            PutLe(s.data, records.size(), 4);
            PutLe(records, bodies[i].data.size(), 4);
            records.insert(records.end(), bodies[i].data.begin(), bodies[i].data.end());
        }
        s.objectAt = AlignWithin(s.data, kObjectFill);
        s.data.insert(s.data.end(), records.begin(), records.end());
        out.push_back(std::move(s));
        first = last;
    }
    return out;
}

Segment DataIndex(const std::vector<Placed>& placed) {
    Segment s{"datidx", {}};
    PutLe(s.data, placed.size(), 4);
    PutLe(s.data, 0, 4);
    for (const Placed& p : placed) {
        PutLe(s.data, p.segment, 4);
        PutLe(s.data, p.header, 4);
        PutLe(s.data, kBodySchema, 4);
    }
    return s;
}

// The schema data: the attributes' values, the schemas (their offsets in `at`), the names
// of their properties.
Segment SchemaData(std::vector<uint32_t>& at) {
    Segment s{"schdat", {}};
    for (const Attribute& a : kAttributes) {
        PutLe(s.data, 8, 4);
        PutLe(s.data, a.value, 4);
    }
    std::vector<const char*> names;
    for (const Schema& schema : kSchemas) {
        at.push_back(uint32_t(s.data.size()));
        PutLe(s.data, schema.indexes.size(), 2);
        for (uint64_t i : schema.indexes)
            PutLe(s.data, i, 8);
        PutLe(s.data, schema.properties.size(), 2);
        for (const Property& p : schema.properties) {
            PutLe(s.data, p.flags, 4);
            PutLe(s.data, names.size(), 4);
            names.push_back(p.name);
            PutLe(s.data, p.type, 4);
            if (p.flags == 1 || p.flags == 8)
                PutLe(s.data, p.further, 4);
            PutLe(s.data, p.values.size(), 2);
            for (uint64_t v : p.values)
                PutLe(s.data, v, int(kTypeSize[p.type]));
        }
    }
    s.systemAt = AlignWithin(s.data, kSystemFill);
    PutLe(s.data, names.size(), 4);
    for (const char* n : names)
        PutText(s.data, n);
    return s;
}

Segment SchemaIndex(const std::vector<uint32_t>& schemaAt, uint32_t schemaData) {
    Segment s{"schidx", {}};
    PutLe(s.data, std::size(kSchemas), 4);
    PutLe(s.data, 0, 4);
    for (size_t k = 0; k < std::size(kSchemas); ++k) {
        PutLe(s.data, k, 4);
        PutLe(s.data, schemaData, 4);
        PutLe(s.data, schemaAt[k], 4);
    }
    PutLe(s.data, kSchemaIndexTag, 8);
    PutLe(s.data, std::size(kAttributes), 4);
    PutLe(s.data, 0, 4);
    for (size_t k = 0; k < std::size(kAttributes); ++k) {
        PutLe(s.data, schemaData, 4);
        PutLe(s.data, k * 8, 4);
        PutLe(s.data, kAttributes[k].schema, 4);
    }
    s.systemAt = AlignWithin(s.data, kSystemFill);
    PutLe(s.data, std::size(kSchemas), 4);
    for (const Schema& schema : kSchemas)
        PutText(s.data, schema.name);
    return s;
}

// The bodies' schema lists every record by its number in the data index and by handle.
Segment Search(const std::vector<StoreBody>& bodies) {
    Segment s{"search", {}};
    PutLe(s.data, 1, 4); // schemas with records
    PutLe(s.data, kBodySchema, 4);
    PutLe(s.data, bodies.size(), 8);
    for (size_t k = 0; k < bodies.size(); ++k)
        PutLe(s.data, k, 8);
    PutLe(s.data, 1, 4); // one set of ids
    PutLe(s.data, 0, 4);
    PutLe(s.data, bodies.size(), 4);
    for (size_t k = 0; k < bodies.size(); ++k) {
        PutLe(s.data, bodies[k].handle, 8);
        PutLe(s.data, 1, 8);
        PutLe(s.data, k, 8);
    }
    return s;
}

} // namespace

bool FitsStoreRecord(const std::string& data) {
    return data.size() + 4 <= kMaxRecord;
}

std::vector<uint8_t> DataStoreSection(std::vector<StoreBody> bodies) {
    std::ranges::sort(bodies, {}, &StoreBody::handle);
    std::vector<Placed> placed;
    std::vector<Segment> segments(kFirstData);
    segments[0] = Segment{"", {}};
    segments[kSegmentIndex] = Segment{"segidx", {}, 0, 0, 0};
    for (Segment& s : DataSegments(bodies, placed))
        segments.push_back(std::move(s));
    segments[kDataIndex] = DataIndex(placed);
    std::vector<uint32_t> schemaAt;
    const uint32_t schemaIndex = uint32_t(segments.size()), schemaData = schemaIndex + 1,
                   search = schemaIndex + 2;
    Segment data = SchemaData(schemaAt);
    segments.push_back(SchemaIndex(schemaAt, schemaData));
    segments.push_back(std::move(data));
    segments.push_back(Search(bodies));

    // The segment index lists every segment's place, itself included: its size is known
    // from the count alone.
    segments[kSegmentIndex].data.assign(segments.size() * 12, 0);
    Bytes index;
    uint64_t offset = kHeaderSize;
    for (size_t k = 0; k < segments.size(); ++k) {
        const bool used = k != 0;
        PutLe(index, used ? offset : 0, 8);
        PutLe(index, used ? segments[k].Size() : 0, 4);
        if (used)
            offset += segments[k].Size();
    }
    segments[kSegmentIndex].data = std::move(index);

    Bytes out;
    for (uint32_t v : {kSignature, kHeaderSize, 8u, 2u, 0u, kRevision, kHeaderSize, 0u,
                       uint32_t(segments.size()), schemaIndex, kDataIndex, search, 0u})
        PutLe(out, v, 4);
    PutLe(out, offset, 4); // the whole store
    Fill(out, kHeaderSize, 0);
    for (size_t k = 1; k < segments.size(); ++k) {
        Bytes s = SegmentBytes(segments[k], uint32_t(k));
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

} // namespace cad::dwg
