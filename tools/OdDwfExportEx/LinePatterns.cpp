#include "LinePatterns.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace oddwf {
namespace {

struct Row {
    std::string_view linetype; // upper case
    int pattern;
};

// Linetypes of the standard linetype files and the W2D pattern of the same look.
constexpr Row kPatterns[] = {
    {"CONTINUOUS", 1},      {"DASHED", 2},          {"HIDDEN", 5},          {"DOT", 3},
    {"DASHDOT", 4},         {"CENTER", 13},         {"PHANTOM", 14},        {"DIVIDE", 14},
    {"BORDER", 16},         {"ACAD_ISO02W100", 18}, {"ACAD_ISO03W100", 19}, {"ACAD_ISO04W100", 20},
    {"ACAD_ISO05W100", 21}, {"ACAD_ISO06W100", 22}, {"ACAD_ISO07W100", 23}, {"ACAD_ISO08W100", 24},
    {"ACAD_ISO09W100", 25}, {"ACAD_ISO10W100", 26}, {"ACAD_ISO11W100", 27}, {"ACAD_ISO12W100", 28},
};
} // namespace

int PredefinedLinePattern(std::string_view linetype) {
    std::string upper(linetype);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
    for (const Row& r : kPatterns)
        if (r.linetype == upper)
            return r.pattern;
    return 0;
}

} // namespace oddwf
