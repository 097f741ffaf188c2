#pragma once
#include <optional>
#include <string_view>

namespace cad {

// Drawing format versions, ordered, named by their $ACADVER word.
enum class Version {
    AC1009 = 0, // R12 (also read: R10/R11 files AC1006 and older are read as R12)
    AC1012,     // R13
    AC1014,     // R14
    AC1015,     // 2000
    AC1018,     // 2004
    AC1021,     // 2007
    AC1024,     // 2010
    AC1027,     // 2013
    AC1032,     // 2018
};

std::string_view VersionName(Version v);                    // "AC1015"
std::optional<Version> VersionFromName(std::string_view s); // "AC1015" (older AC10xx -> AC1009)
// Target words of the converter command line: "ACAD12" ... "ACAD2018".
std::optional<Version> VersionFromTargetWord(std::string_view word);

} // namespace cad
