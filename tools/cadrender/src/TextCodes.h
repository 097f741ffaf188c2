#pragma once
#include <cad/Color.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadrender {

// TEXT value as shown: %%c %%d %%p %%nnn replaced, %%u %%o %%k (under/over/
// strike toggles) dropped.
std::string DecodeTextCodes(std::string_view s);

// The inline format an MTEXT run is set in ({...} groups nest it).
struct MTextFormat {
    double height = 0;               // \H<v>; : absolute; 0: the entity's height
    double scale = 1;                // \H<v>x; : times the height in force
    double widthFactor = 1;          // \W<v>;
    std::string font;                // \f<face>|...; : empty = the style's font
    std::optional<cad::Color> color; // \C<aci>; \c<rgb>;
    friend bool operator==(const MTextFormat&, const MTextFormat&) = default;
};
struct MTextRun {
    std::string text;
    MTextFormat format;
};
using MTextParagraph = std::vector<MTextRun>;

// MTEXT value as shown: its paragraphs (\P, line breaks), each a list of runs
// of plain text (stacks \Sa^b; written a/b) with the format they are set in.
// Codes with no effect on the plan view (underline, tracking, ...) are dropped.
std::vector<MTextParagraph> ParseMText(std::string_view s);

} // namespace cadrender
