#include "conversion/ConversionMode.h"

#include <array>

#include "conversion/PathText.h"

namespace conversion {

namespace {

using M = ConversionMode;

struct ModeRow {
    ConversionMode mode;
    std::string_view optionName;
    ModeList list;
    JobTableKind jobTable;
};

// One row per mode, index = page.
constexpr std::array<ModeRow, 6> kModes{{
    {M::Cad2Version, "opt_cad2version", ModeList::Cad2Other, JobTableKind::Cad},
    {M::Cad2Pdf, "opt_cad2pdf", ModeList::Cad2Other, JobTableKind::Cad},
    {M::Cad2Pic, "opt_cad2pic", ModeList::Cad2Other, JobTableKind::Cad},
    {M::Pdf2Cad, "opt_pdf2cad", ModeList::Pdf2Cad, JobTableKind::Pdf},
    {M::DwgDxf, "opt_dwgdxf", ModeList::Cad2Other, JobTableKind::Cad},
    {M::Cad2Dwf, "opt_cad2dwf", ModeList::Cad2Dwf, JobTableKind::Cad},
}};

constexpr std::array<std::string_view, 2> kCadExtensions{".dwg", ".dxf"};
constexpr std::array<std::string_view, 1> kPdfExtensions{".pdf"};
constexpr std::array<std::string_view, 3> kDwfExtensions{".dwg", ".dxf", ".dwf"};

struct ListRow {
    std::string_view controlName;
    OpenFileFilter filter;
    std::span<const std::string_view> extensions;
};

// One row per list, index = ModeList.
constexpr std::array<ListRow, 3> kLists{{
    {"list_cad2other", {"CAD文件(*.dxf;*.dwg)", "*.dxf;*.dwg"}, kCadExtensions},
    {"list_pdf2cad", {"pdf文件(*.pdf)", "*.pdf"}, kPdfExtensions},
    {"list_cad2dwf", {"CAD文件(*.dxf;*.dwg;*.dwf)", "*.dxf;*.dwg;*.dwf"}, kDwfExtensions},
}};

constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < kModes.size(); ++i)
        if (static_cast<std::size_t>(kModes[i].mode) != i)
            return false;
    return static_cast<int>(ModeList::Cad2Other) == 0 && static_cast<int>(ModeList::Pdf2Cad) == 1 &&
           static_cast<int>(ModeList::Cad2Dwf) == 2;
}
static_assert(RowsInOrder(), "the tables are indexed by page and by list");

// None reads as mode 0, whose list and job table it shares in every use.
const ModeRow& RowOf(ConversionMode mode) {
    return mode == M::None ? kModes[0] : kModes[static_cast<std::size_t>(mode)];
}

const ListRow& RowOf(ModeList list) {
    return kLists[static_cast<std::size_t>(list)];
}

} // namespace

ConversionMode ModeFromPage(int page) {
    if (page < 0 || page >= static_cast<int>(kModes.size()))
        return M::None;
    return static_cast<ConversionMode>(page);
}

ConversionMode ModeOfOption(std::string_view name) {
    for (const ModeRow& row : kModes)
        if (row.optionName == name)
            return row.mode;
    return M::None;
}

ModeList ListForMode(ConversionMode mode) {
    return RowOf(mode).list;
}

std::string_view ListControlName(ModeList list) {
    return RowOf(list).controlName;
}

JobTableKind JobTableForMode(ConversionMode mode) {
    return RowOf(mode).jobTable;
}

std::string_view ModeOptionName(ConversionMode mode) {
    return mode == M::None ? std::string_view{} : RowOf(mode).optionName;
}

OpenFileFilter OpenFilterForMode(ConversionMode mode) {
    return RowOf(ListForMode(mode)).filter;
}

std::span<const std::string_view> AcceptedExtensions(ConversionMode mode) {
    return RowOf(ListForMode(mode)).extensions;
}

bool IsAcceptedInput(ConversionMode mode, std::string_view path) {
    const std::string_view ext = ExtensionOf(path);
    for (std::string_view accepted : AcceptedExtensions(mode)) {
        if (EqualsIgnoreCaseAscii(ext, accepted))
            return true;
    }
    return false;
}

} // namespace conversion
