#pragma once
// What the reader and the writer of the old formats share: where the file header keeps
// each table's descriptor, the size of an R11 record of each table, the sentinels that
// frame the parts of an R11 file, and the bits of an entity's common part.
#include <array>
#include <cstddef>
#include <cstdint>

namespace cad::dwg {

// The tables of an old file, in the order of their descriptors.
enum class Pre13TableId {
    Block,
    Layer,
    Style,
    Linetype,
    View,
    Ucs,
    Vport,
    Appid,
    DimStyle,
    Vx,
    Count
};

// A 16-byte mark before a part of an R11 file; the mark after it is its complement.
using Pre13Sentinel = std::array<uint8_t, 16>;

// One row per table: the header offset of its descriptor (0 where R10 has none), the
// bytes of one R11 record (its CRC included), the table's number in the aux header and
// its sentinel.
struct Pre13TableRow {
    Pre13TableId id;
    const char* name;
    size_t r10, r11;
    uint16_t recordSize;
    uint16_t auxId;
    Pre13Sentinel sentinel;
};
inline constexpr std::array<Pre13TableRow, size_t(Pre13TableId::Count)> kPre13Tables{{
    {Pre13TableId::Block,
     "BLOCK",
     0x2c,
     0x2c,
     45,
     1,
     {0xdb, 0xef, 0xb3, 0xf0, 0xc7, 0x3e, 0x6d, 0xa6, 0xc9, 0xb6, 0x24, 0x5c, 0x4c, 0x6f, 0x32,
      0xcb}},
    {Pre13TableId::Layer,
     "LAYER",
     0x36,
     0x36,
     41,
     2,
     {0x0e, 0xc4, 0x64, 0x6f, 0xbb, 0x1d, 0xd3, 0x8b, 0x00, 0x49, 0xc2, 0xef, 0x18, 0xea, 0x6f,
      0xfb}},
    {Pre13TableId::Style,
     "STYLE",
     0x40,
     0x40,
     198,
     3,
     {0xe2, 0x3e, 0xc1, 0x82, 0x43, 0x9f, 0x61, 0x77, 0x50, 0xab, 0xc7, 0x66, 0x96, 0x00, 0x06,
      0x18}},
    {Pre13TableId::Linetype,
     "LTYPE",
     0x4a,
     0x4a,
     191,
     5,
     {0xac, 0x90, 0x1a, 0xca, 0x1c, 0xbd, 0x95, 0x15, 0x16, 0x16, 0x4c, 0x14, 0xce, 0x18, 0x88,
      0xaf}},
    {Pre13TableId::View,
     "VIEW",
     0x54,
     0x54,
     153,
     6,
     {0xc1, 0x3c, 0xaa, 0x56, 0x68, 0xf4, 0xb4, 0x1e, 0x4b, 0x74, 0xf4, 0x08, 0x42, 0x4d, 0xbf,
      0xa5}},
    {Pre13TableId::Ucs,
     "UCS",
     0x3ef,
     0x3ef,
     109,
     7,
     {0x60, 0x4a, 0xfa, 0x3d, 0x84, 0x90, 0xcc, 0x5b, 0xef, 0xe7, 0xd6, 0xa5, 0x7f, 0x1e, 0x61,
      0xcd}},
    {Pre13TableId::Vport,
     "VPORT",
     0x500,
     0x500,
     253,
     8,
     {0xf6, 0xed, 0x44, 0x61, 0x2a, 0xdc, 0xe4, 0x7b, 0x4e, 0xb9, 0x2b, 0xbb, 0x66, 0x60, 0x63,
      0x8d}},
    {Pre13TableId::Appid,
     "APPID",
     0,
     0x512,
     37,
     9,
     {0xe1, 0x25, 0xc2, 0x50, 0x36, 0x68, 0x6c, 0x0c, 0x3b, 0xd3, 0x5d, 0x56, 0xc1, 0x79, 0x1c,
      0x3a}},
    {Pre13TableId::DimStyle,
     "DIMSTYLE",
     0,
     0x522,
     324,
     10,
     {0xb4, 0x18, 0x3e, 0x42, 0xc9, 0x9f, 0xff, 0xe5, 0xb6, 0xe2, 0xcb, 0xb3, 0x75, 0xc3, 0xc3,
      0xb0}},
    {Pre13TableId::Vx,
     "VX",
     0,
     0x69f,
     43,
     11,
     {0xe0, 0xca, 0x36, 0x7c, 0xce, 0xe7, 0x58, 0x6f, 0x2b, 0x7d, 0x74, 0x55, 0x05, 0xf1, 0x44,
      0x7f}},
}};

inline constexpr Pre13Sentinel kPre13EntitiesSentinel{
    0xc4, 0x6e, 0x68, 0x54, 0xf8, 0x6e, 0x33, 0x30, 0x63, 0x3e, 0xc1, 0x85, 0x2a, 0xdc, 0x94, 0x01};
inline constexpr Pre13Sentinel kPre13BlocksSentinel{0x72, 0x2b, 0x7d, 0xec, 0x3e, 0x8c, 0x88, 0x6c,
                                                    0x7a, 0x72, 0x0a, 0xfd, 0xc8, 0x6c, 0x84, 0x26};
inline constexpr Pre13Sentinel kPre13ExtrasSentinel{0xd5, 0xf9, 0xd3, 0xbb, 0x0a, 0xa9, 0x69, 0xa6,
                                                    0xcd, 0x1c, 0x87, 0xc7, 0xee, 0x80, 0x4b, 0x17};
inline constexpr Pre13Sentinel kPre13AuxSentinel{0x29, 0x8d, 0xd1, 0x49, 0xa9, 0x73, 0x1f, 0xea,
                                                 0x99, 0xde, 0x32, 0xf9, 0x4d, 0x0a, 0xe0, 0x19};

// The R11 file header: the header variables end, with their CRC, here.
inline constexpr size_t kPre13HeaderEnd = 0x6bd;
// Seed of every R11 CRC-16 (file header, records, entities, aux header).
inline constexpr uint16_t kPre13CrcSeed = 0xC0C1;
// Address flags: into the block definitions, into the extras.
inline constexpr uint32_t kPre13InBlocks = 0x40000000, kPre13InExtras = 0x80000000,
                          kPre13OffsetMask = 0x3fffffff;
// Flag byte of a table record: an erased record keeps its index.
inline constexpr int kPre13RecordErased = 0x80;
inline constexpr size_t kPre13NameSize = 32;

namespace pre13 {
// Entity type codes that steer the reading of the lists.
constexpr int kLine = 1, kPoint = 2, kCircle = 3, kShape = 4, kText = 7, kArc = 8, kTrace = 9,
              kSolid = 11, kBlock = 12, kEndBlk = 13, kInsert = 14, kAttDef = 15, kAttrib = 16,
              kSeqEnd = 17, kJump = 18, kPolyline = 19, kVertex = 20, k3dLine = 21, k3dFace = 22,
              kDimension = 23, kViewport = 24;
// Bits of the flag byte of every entity. R11: a handle follows the elevation; a paper space
// entity has a further flag byte (kExtra*) after its option bits.
constexpr int kHasColor = 0x01, kHasLinetype = 0x02, kFlat = 0x04, kHasThickness = 0x08,
              kUnread = 0x10, kHasHandle = 0x20, kPaperSpace = 0x40, kFollowers = 0x80;
// Bits of that further byte: extended data after it (16-bit size, then the items); a
// 16-bit viewport number after the handle.
constexpr int kExtraXdata = 0x02, kExtraViewport = 0x04;
// Linetype indices that stand for no record: R10 stores a byte, R11 16 bits.
constexpr int kLinetypeByBlockR10 = 0xff, kLinetypeByBlock = 0x7ffe, kLinetypeByLayer = 0x7fff;
} // namespace pre13

} // namespace cad::dwg
