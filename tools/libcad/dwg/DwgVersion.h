#pragma once
#include <string_view>

namespace cad::dwg {

// File format generations as they change the bit layout.
enum class Version { R13, R14, R2000, R2004, R2007, R2010, R2013, R2018, Unknown };

Version VersionFromMagic(std::string_view sixBytes);
const char* VersionName(Version v);

// The release name of a version string older than R13 ("R11/R12" for AC1009),
// "" when the string is not one of them.
std::string_view OldRelease(std::string_view sixBytes);

} // namespace cad::dwg
