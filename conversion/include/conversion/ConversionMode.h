#pragma once
// The six conversion modes, the file list each one fills and the inputs it accepts.
#include <span>
#include <string_view>

namespace conversion {

// The selected page of "tab_outfileext_cad2other"; None when no page is selected.
enum class ConversionMode : int {
    None = -1,
    Cad2Version = 0,
    Cad2Pdf = 1,
    Cad2Pic = 2,
    Pdf2Cad = 3,
    DwgDxf = 4,
    Cad2Dwf = 5,
};

// A page index as the tab layout reports it; anything outside 0..5 is None.
ConversionMode ModeFromPage(int page);

// Which of the three file lists holds a mode's files. Modes 0, 1, 2 and 4 share one.
enum class ModeList { Cad2Other, Pdf2Cad, Cad2Dwf };
ModeList ListForMode(ConversionMode mode);
std::string_view ListControlName(ModeList list);  // "list_cad2other", ...

// Which job table (and worker) a run of the mode uses.
enum class JobTableKind { Cad, Pdf };
JobTableKind JobTableForMode(ConversionMode mode);

// Mode option of the function page: "opt_cad2version" ... "opt_cad2dwf"; empty for None.
std::string_view ModeOptionName(ConversionMode mode);
// The mode whose mode option is named so; None for any other name.
ConversionMode ModeOfOption(std::string_view name);

struct OpenFileFilter {
    std::string_view display;  // "CAD文件(*.dxf;*.dwg)"
    std::string_view pattern;  // "*.dxf;*.dwg"
};
// The open-file dialog's filter for the mode (None gets the CAD filter of mode 0).
OpenFileFilter OpenFilterForMode(ConversionMode mode);

// Lower-case extensions with their dot that a folder scan or a drop accepts.
std::span<const std::string_view> AcceptedExtensions(ConversionMode mode);
// Whether `path`'s extension is one of them, in any letter case.
bool IsAcceptedInput(ConversionMode mode, std::string_view path);

}  // namespace conversion
