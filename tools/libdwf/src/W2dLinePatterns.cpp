#include "dwf/W2dLinePatterns.h"
#include <iterator>

namespace dwf::w2d {
namespace {

// Index + 1 is the pattern's number.
constexpr std::string_view kNames[] = {"Solid",
                                       "Dashed",
                                       "Dotted",
                                       "Dash_Dot",
                                       "Short_Dash",
                                       "Medium_Dash",
                                       "Long_Dash",
                                       "Short_Dash_X2",
                                       "Medium_Dash_X2",
                                       "Long_Dash_X2",
                                       "Medium_Long_Dash",
                                       "Medium_Dash_Short_Dash_Short_Dash",
                                       "Long_Dash_Short_Dash",
                                       "Long_Dash_Dot_Dot",
                                       "Long_Dash_Dot",
                                       "Medium_Dash_Dot_Short_Dash_Dot",
                                       "Sparse_Dot",
                                       "ISO_Dash",
                                       "ISO_Dash_Space",
                                       "ISO_Long_Dash_Dot",
                                       "ISO_Long_Dash_Double_Dot",
                                       "ISO_Long_Dash_Triple_Dot",
                                       "ISO_Dot",
                                       "ISO_Long_Dash_Short_Dash",
                                       "ISO_Long_Dash_Double_Short_Dash",
                                       "ISO_Dash_Dot",
                                       "ISO_Double_Dash_Dot",
                                       "ISO_Dash_Double_Dot",
                                       "ISO_Double_Dash_Double_Dot",
                                       "ISO_Dash_Triple_Dot",
                                       "ISO_Double_Dash_Triple_Dot"};

} // namespace

std::string_view LinePatternName(int number) {
    return number >= 1 && number <= int(std::size(kNames)) ? kNames[number - 1]
                                                           : std::string_view();
}

int LinePatternNumber(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name)
            return int(i) + 1;
    return 0;
}

} // namespace dwf::w2d
