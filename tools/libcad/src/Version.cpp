#include "cad/Version.h"

namespace cad {

namespace {
struct VersionRow {
    Version v;
    std::string_view name, word;
};
constexpr VersionRow kRows[] = {
    {Version::AC1009, "AC1009", "ACAD12"},   {Version::AC1012, "AC1012", "ACAD13"},
    {Version::AC1014, "AC1014", "ACAD14"},   {Version::AC1015, "AC1015", "ACAD2000"},
    {Version::AC1018, "AC1018", "ACAD2004"}, {Version::AC1021, "AC1021", "ACAD2007"},
    {Version::AC1024, "AC1024", "ACAD2010"}, {Version::AC1027, "AC1027", "ACAD2013"},
    {Version::AC1032, "AC1032", "ACAD2018"},
};
} // namespace

std::string_view VersionName(Version v) {
    for (const auto& r : kRows)
        if (r.v == v)
            return r.name;
    return "AC1032";
}

std::optional<Version> VersionFromName(std::string_view s) {
    for (const auto& r : kRows)
        if (r.name == s)
            return r.v;
    // R10/R11 and older files read like R12.
    if (s.size() == 6 && s.substr(0, 4) == "AC10" && s < "AC1009")
        return Version::AC1009;
    // Versions newer than the newest we know keep its layout.
    if (s.size() == 6 && s.substr(0, 2) == "AC" && s > "AC1032")
        return Version::AC1032;
    return std::nullopt;
}

std::optional<Version> VersionFromTargetWord(std::string_view word) {
    for (const auto& r : kRows)
        if (r.word == word || r.name == word)
            return r.v;
    return std::nullopt;
}

} // namespace cad
