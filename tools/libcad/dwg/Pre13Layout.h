#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Pre13Format.h"

namespace cad::dwg {

// The generations of the format before R13 that the reader knows. R11 added
// a use count to table records and a CRC to every record and entity.
enum class Pre13Version { R10, R11 };

std::optional<Pre13Version> Pre13VersionFromMagic(std::string_view magic);

// One table descriptor of the file header: `count` records of `recordSize`
// bytes from `offset` on.
struct Pre13Table {
    uint16_t recordSize = 0, count = 0;
    uint32_t offset = 0;
};

struct Pre13Section {
    size_t start = 0, size = 0;
};

// The file header: where the entity list, the block definitions and the
// entities moved out of the list ("extras") lie, and the table descriptors.
struct Pre13Layout {
    Pre13Version version = Pre13Version::R11;
    Pre13Section entities, blocks, extras;
    std::array<Pre13Table, size_t(Pre13TableId::Count)> tables{};
    const Pre13Table& Table(Pre13TableId id) const { return tables[size_t(id)]; }
    // A stored address: the top bits name the section it points into.
    std::optional<size_t> Resolve(uint32_t address) const;
};

// R11 records end in a CRC-16 of their other bytes (seed 0xC0C1).
bool Pre13CrcOk(std::span<const uint8_t> record);

bool ReadPre13Layout(std::span<const uint8_t> file, Pre13Version v, Pre13Layout& out,
                     std::string& error);

} // namespace cad::dwg
