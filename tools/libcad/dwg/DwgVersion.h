#pragma once
#include <string_view>

namespace cad::dwg {

// File format generations as they change the bit layout.
enum class Version { R13, R14, R2000, R2004, R2007, R2010, R2013, R2018, Unknown };

Version VersionFromMagic(std::string_view sixBytes);
const char* VersionName(Version v);

} // namespace cad::dwg
