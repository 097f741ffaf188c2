#pragma once
// The R13-R2000 second file header: a copy of the section locators and of the handles a
// reader needs before it has read the objects (HANDSEED, the table controls, the root
// dictionaries), framed by its sentinels and closed by a CRC. It follows the object map.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DwgVersion.h"

namespace cad::dwg {

struct SectionLocator {
    uint8_t number = 0;
    uint32_t seeker = 0, size = 0;
};

// Record i of the handle list: 0 HANDSEED, 1-10 the block, layer, style, linetype, view,
// UCS, viewport, application, dimension style and viewport entity header controls,
// 11 the root dictionary, 12 ACAD_MLINESTYLE, 13 ACAD_GROUP.
using SecondHeaderHandles = std::array<uint64_t, 14>;

struct SecondHeaderR15 {
    uint32_t at = 0; // where its start sentinel is
    Version version = Version::Unknown;
    int maintenance = 0;
    // The writing application's version (low byte, as file header byte 0x11) and its
    // maintenance release (high byte).
    uint16_t writerVersion = 0;
    uint16_t codePage = 30;
    std::vector<SectionLocator> sections;
    SecondHeaderHandles handles{};
};

// The whole section, sentinels included, for a file of version `h.version`.
std::vector<uint8_t> SecondHeaderBytes(const SecondHeaderR15& h);

// Where a reader looks for it: after the object map, or after the unknown section 3
// where that follows the map (R13).
uint32_t SecondHeaderAddress(std::span<const SectionLocator> locators);

// False with a one-line reason when no sound second header starts at `at`.
bool ReadSecondHeaderR15(std::span<const uint8_t> file, uint32_t at, SecondHeaderR15& out,
                         std::string& error);

} // namespace cad::dwg
