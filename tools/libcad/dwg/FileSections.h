#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DwgVersion.h"

namespace cad::dwg {

// The logical sections a drawing is made of, whatever the file layout that
// carried them. Each section's bytes start as in an R2000 file (sentinel
// first where the format has one).
struct FileSections {
    Version version = Version::Unknown;
    int maintenance = 0;
    int codePage = 30;
    std::vector<uint8_t> header;
    std::vector<uint8_t> classes;
    std::vector<uint8_t> handles;
    // Objects: for R13-R2000 the whole file (the object map holds absolute
    // offsets), otherwise the AcDb:AcDbObjects section.
    std::span<const uint8_t> objects;
    std::vector<uint8_t> objectsOwned;
    // 2013+: the data store (AcDb:AcDsPrototype_1b), where modeler bodies live.
    std::vector<uint8_t> dataStore;
    // Problems met while collecting the sections (checksums, damaged pages).
    std::vector<std::string> warnings;
};

// Each returns false with a one-line reason when nothing can be read.
bool ReadSectionsR15(std::span<const uint8_t> file, FileSections& out, std::string& error);
bool ReadSectionsR2004(std::span<const uint8_t> file, FileSections& out, std::string& error);
bool ReadSectionsR2007(std::span<const uint8_t> file, FileSections& out, std::string& error);

} // namespace cad::dwg
