#include "LinePatterns.h"
#include <dwf/W2dLinePatterns.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace oddwf {
namespace {

struct Row {
    std::string_view linetype; // upper case
    std::string_view pattern;  // the W2D predefined pattern of the same look
};

// Linetypes of the standard linetype files.
constexpr Row kPatterns[] = {
    {"CONTINUOUS", "Solid"},
    {"DASHED", "Dashed"},
    {"HIDDEN", "Short_Dash"},
    {"DOT", "Dotted"},
    {"DASHDOT", "Dash_Dot"},
    {"CENTER", "Long_Dash_Short_Dash"},
    {"PHANTOM", "Long_Dash_Dot_Dot"},
    {"DIVIDE", "Long_Dash_Dot_Dot"},
    {"BORDER", "Medium_Dash_Dot_Short_Dash_Dot"},
    {"ACAD_ISO02W100", "ISO_Dash"},
    {"ACAD_ISO03W100", "ISO_Dash_Space"},
    {"ACAD_ISO04W100", "ISO_Long_Dash_Dot"},
    {"ACAD_ISO05W100", "ISO_Long_Dash_Double_Dot"},
    {"ACAD_ISO06W100", "ISO_Long_Dash_Triple_Dot"},
    {"ACAD_ISO07W100", "ISO_Dot"},
    {"ACAD_ISO08W100", "ISO_Long_Dash_Short_Dash"},
    {"ACAD_ISO09W100", "ISO_Long_Dash_Double_Short_Dash"},
    {"ACAD_ISO10W100", "ISO_Dash_Dot"},
    {"ACAD_ISO11W100", "ISO_Double_Dash_Dot"},
    {"ACAD_ISO12W100", "ISO_Dash_Double_Dot"},
};
} // namespace

int PredefinedLinePattern(std::string_view linetype) {
    std::string upper(linetype);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
    for (const Row& r : kPatterns)
        if (r.linetype == upper)
            return dwf::w2d::LinePatternNumber(r.pattern);
    return 0;
}

} // namespace oddwf
