#include "DwgVersion.h"

#include <array>
#include <utility>

namespace cad::dwg {
namespace {

// Version strings of the releases before R13, as their files begin.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kOldReleases{{
    {"AC1.2", "R1.2"},
    {"AC1.40", "R1.4"},
    {"AC1.50", "R2.05"},
    {"AC2.10", "R2.10"},
    {"AC1001", "R2.5"},
    {"AC1002", "R2.6"},
    {"AC1003", "R2.6"},
    {"AC1004", "R9"},
    {"AC1006", "R10"},
    {"AC1009", "R11/R12"},
    {"AC1007", "R11 beta"},
}};

} // namespace

std::string_view OldRelease(std::string_view m) {
    for (const auto& [magic, release] : kOldReleases)
        if (m.substr(0, magic.size()) == magic)
            return release;
    return {};
}

Version VersionFromMagic(std::string_view m) {
    if (m == "AC1012")
        return Version::R13;
    if (m == "AC1014")
        return Version::R14;
    if (m == "AC1015")
        return Version::R2000;
    if (m == "AC1018")
        return Version::R2004;
    if (m == "AC1021")
        return Version::R2007;
    if (m == "AC1024")
        return Version::R2010;
    if (m == "AC1027")
        return Version::R2013;
    if (m == "AC1032")
        return Version::R2018;
    return Version::Unknown;
}

const char* VersionName(Version v) {
    switch (v) {
    case Version::R13:
        return "AC1012";
    case Version::R14:
        return "AC1014";
    case Version::R2000:
        return "AC1015";
    case Version::R2004:
        return "AC1018";
    case Version::R2007:
        return "AC1021";
    case Version::R2010:
        return "AC1024";
    case Version::R2013:
        return "AC1027";
    case Version::R2018:
        return "AC1032";
    default:
        return "unknown";
    }
}

} // namespace cad::dwg
