#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace cad::acis {

// The layout facts the data store's reader and writer share.
namespace store {
constexpr uint32_t kSignature = 0x6472616a;     // of the store's header
constexpr uint32_t kHeaderSize = 0x80;          // the store's header, segments follow
constexpr uint16_t kSegmentSignature = 0xd5ac;  // of every segment's header
constexpr size_t kSegmentHeader = 48;           // signature, name, index … alignment bytes
constexpr size_t kSegmentUnit = 0x80;           // segment sizes are multiples of it
constexpr uint32_t kBlobReference = 0xbb106bb1; // a record that names pages elsewhere
constexpr uint32_t kRecordHeader = 20;          // size, 1, handle, offset of a record
constexpr size_t kMaxRecord = 0x40000;          // larger data goes in pages
} // namespace store

// The modeler bodies of a 2013+ DWG's data store section, by the handle of their entity.
// Damage costs the records it touches (counted in `damaged`), never more.
struct StoredBodies {
    std::map<uint64_t, std::string> byHandle; // binary modeler data
    size_t damaged = 0;
    size_t others = 0; // records that are not modeler bodies (a layout's thumbnail), not read
};
StoredBodies ReadDataStore(std::span<const uint8_t> section);

} // namespace cad::acis
