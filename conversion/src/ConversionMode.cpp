#include "conversion/ConversionMode.h"

#include <array>

#include "conversion/PathText.h"

namespace conversion {

namespace {
constexpr std::array<std::string_view, 2> kCadExtensions{".dwg", ".dxf"};
constexpr std::array<std::string_view, 1> kPdfExtensions{".pdf"};
constexpr std::array<std::string_view, 3> kDwfExtensions{".dwg", ".dxf", ".dwf"};
}  // namespace

ConversionMode ModeFromPage(int page) {
    if (page < 0 || page > 5) return ConversionMode::None;
    return static_cast<ConversionMode>(page);
}

ModeList ListForMode(ConversionMode mode) {
    switch (mode) {
        case ConversionMode::Pdf2Cad: return ModeList::Pdf2Cad;
        case ConversionMode::Cad2Dwf: return ModeList::Cad2Dwf;
        default: return ModeList::Cad2Other;
    }
}

std::string_view ListControlName(ModeList list) {
    switch (list) {
        case ModeList::Pdf2Cad: return "list_pdf2cad";
        case ModeList::Cad2Dwf: return "list_cad2dwf";
        case ModeList::Cad2Other: break;
    }
    return "list_cad2other";
}

JobTableKind JobTableForMode(ConversionMode mode) {
    return mode == ConversionMode::Pdf2Cad ? JobTableKind::Pdf : JobTableKind::Cad;
}

std::string_view ModeOptionName(ConversionMode mode) {
    switch (mode) {
        case ConversionMode::Cad2Version: return "opt_cad2version";
        case ConversionMode::Cad2Pdf: return "opt_cad2pdf";
        case ConversionMode::Cad2Pic: return "opt_cad2pic";
        case ConversionMode::Pdf2Cad: return "opt_pdf2cad";
        case ConversionMode::DwgDxf: return "opt_dwgdxf";
        case ConversionMode::Cad2Dwf: return "opt_cad2dwf";
        case ConversionMode::None: break;
    }
    return {};
}

OpenFileFilter OpenFilterForMode(ConversionMode mode) {
    switch (ListForMode(mode)) {
        case ModeList::Pdf2Cad: return {"pdf文件(*.pdf)", "*.pdf"};
        case ModeList::Cad2Dwf: return {"CAD文件(*.dxf;*.dwg;*.dwf)", "*.dxf;*.dwg;*.dwf"};
        case ModeList::Cad2Other: break;
    }
    return {"CAD文件(*.dxf;*.dwg)", "*.dxf;*.dwg"};
}

std::span<const std::string_view> AcceptedExtensions(ConversionMode mode) {
    switch (ListForMode(mode)) {
        case ModeList::Pdf2Cad: return kPdfExtensions;
        case ModeList::Cad2Dwf: return kDwfExtensions;
        case ModeList::Cad2Other: break;
    }
    return kCadExtensions;
}

bool IsAcceptedInput(ConversionMode mode, std::string_view path) {
    const std::string_view ext = ExtensionOf(path);
    for (std::string_view accepted : AcceptedExtensions(mode)) {
        if (EqualsIgnoreCaseAscii(ext, accepted)) return true;
    }
    return false;
}

}  // namespace conversion
