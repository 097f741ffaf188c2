#include "DwgVersion.h"

namespace cad::dwg {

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
