#include "conversion/ConversionKind.h"

#include "conversion/PathText.h"

namespace conversion {

std::optional<ConversionKind> DecideKind(ConversionMode mode, bool targetDwg,
                                         std::string_view inputPath) {
    const std::string_view ext = ExtensionOf(inputPath);
    switch (mode) {
        case ConversionMode::Cad2Version:
            return targetDwg ? ConversionKind::VersionToDwg : ConversionKind::VersionToDxf;
        case ConversionMode::Cad2Pdf: return ConversionKind::Cad2Pdf;
        case ConversionMode::Cad2Pic: return ConversionKind::Cad2Pic;
        case ConversionMode::Pdf2Cad:
            return targetDwg ? ConversionKind::Pdf2Dwg : ConversionKind::Pdf2Dxf;
        case ConversionMode::DwgDxf:
            if (EqualsIgnoreCaseAscii(ext, ".dwg")) return ConversionKind::Dwg2Dxf;
            if (EqualsIgnoreCaseAscii(ext, ".dxf")) return ConversionKind::Dxf2Dwg;
            return std::nullopt;
        case ConversionMode::Cad2Dwf:
            return ToLowerAscii(ext) == ".dwf" ? ConversionKind::Dwf2Dwg : ConversionKind::Dwg2Dwf;
        case ConversionMode::None: break;
    }
    return std::nullopt;
}

bool IsTwoStep(ConversionKind kind) {
    return kind == ConversionKind::Cad2Pic || kind == ConversionKind::Pdf2Dwg;
}

std::string_view KindName(ConversionKind kind) {
    switch (kind) {
        case ConversionKind::VersionToDwg: return "version2dwg";
        case ConversionKind::VersionToDxf: return "version2dxf";
        case ConversionKind::Cad2Pdf: return "cad2pdf";
        case ConversionKind::Cad2Pic: return "cad2pic";
        case ConversionKind::Pdf2Dwg: return "pdf2dwg";
        case ConversionKind::Pdf2Dxf: return "pdf2dxf";
        case ConversionKind::Dwg2Dxf: return "dwg2dxf";
        case ConversionKind::Dxf2Dwg: return "dxf2dwg";
        case ConversionKind::Dwf2Dwg: return "dwf2dwg";
        case ConversionKind::Dwg2Dwf: return "dwg2dwf";
    }
    return {};
}

}  // namespace conversion
