#include "conversion/ConversionKind.h"

#include <array>

#include "KindPieces.h"
#include "conversion/PathText.h"

namespace conversion {

namespace {

using K = ConversionKind;
using M = ConversionMode;
using W = KindWhen;
using F = OutputForm;
using O = OutTypeSource;

// One row per kind, in enum order; a mode's rows in the order they are asked.
constexpr std::array<KindRow, 10> kRows{{
    {.kind = K::VersionToDwg,
     .name = "version2dwg",
     .mode = M::Cad2Version,
     .when = W::TargetDwg,
     .firstTool = Tool::OdCopyEx,
     .extension = ".dwg",
     .needsVersion = true,
     .pieces = VersionPieces},
    {.kind = K::VersionToDxf,
     .name = "version2dxf",
     .mode = M::Cad2Version,
     .firstTool = Tool::OdCopyEx,
     .extension = ".dxf",
     .needsVersion = true,
     .pieces = VersionPieces},
    {.kind = K::Cad2Pdf,
     .name = "cad2pdf",
     .mode = M::Cad2Pdf,
     .firstTool = Tool::OdPdfExportEx,
     .extension = ".pdf",
     .pieces = Cad2PdfPieces},
    {.kind = K::Cad2Pic,
     .name = "cad2pic",
     .mode = M::Cad2Pic,
     .firstTool = Tool::OdPdfExportEx,
     .output = F::Folder,
     .outType = O::ImageType,
     .pieces = Cad2PicPieces,
     .secondTool = Tool::MuDraw,
     .secondPieces = Cad2PicSecondPieces},
    {.kind = K::Pdf2Dwg,
     .name = "pdf2dwg",
     .mode = M::Pdf2Cad,
     .when = W::TargetDwg,
     .firstTool = Tool::Pdf2Cad,
     .extension = ".dwg",
     .outType = O::OutputExtension,
     .pieces = Pdf2DwgPieces,
     .secondTool = Tool::OdCopyEx,
     .secondPieces = Pdf2DwgSecondPieces},
    {.kind = K::Pdf2Dxf,
     .name = "pdf2dxf",
     .mode = M::Pdf2Cad,
     .firstTool = Tool::Pdf2Cad,
     .output = F::FileInFolder,
     .extension = ".dxf",
     .outType = O::OutputExtension,
     .pieces = OutputPieces},
    {.kind = K::Dwg2Dxf,
     .name = "dwg2dxf",
     .mode = M::DwgDxf,
     .when = W::InputIs,
     .inputExtension = ".dwg",
     .firstTool = Tool::OdCopyEx,
     .extension = ".dxf",
     .pieces = Dwg2DxfPieces},
    {.kind = K::Dxf2Dwg,
     .name = "dxf2dwg",
     .mode = M::DwgDxf,
     .when = W::InputIs,
     .inputExtension = ".dxf",
     .firstTool = Tool::OdCopyEx,
     .extension = ".dwg",
     .pieces = Dxf2DwgPieces},
    {.kind = K::Dwf2Dwg,
     .name = "dwf2dwg",
     .mode = M::Cad2Dwf,
     .when = W::InputIs,
     .inputExtension = ".dwf",
     .firstTool = Tool::OdDwfImportEx,
     .extension = ".dwg",
     .outType = O::InputExtension,
     .pieces = OutputPieces},
    {.kind = K::Dwg2Dwf,
     .name = "dwg2dwf",
     .mode = M::Cad2Dwf,
     .firstTool = Tool::OdDwfExportEx,
     .extension = ".dwf",
     .outType = O::InputExtension,
     .pieces = Dwg2DwfPieces},
}};

constexpr bool RowsInEnumOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (static_cast<std::size_t>(kRows[i].kind) != i)
            return false;
    return true;
}
static_assert(RowsInEnumOrder(), "RowOf indexes the table by kind");

constexpr bool SecondStepsComplete() {
    for (const KindRow& row : kRows)
        if (row.secondTool.has_value() != (row.secondPieces != nullptr))
            return false;
    return true;
}
static_assert(SecondStepsComplete(), "a second tool comes with the pieces of its line");

bool Holds(const KindRow& row, bool targetDwg, std::string_view ext) {
    switch (row.when) {
    case W::TargetDwg:
        return targetDwg;
    case W::InputIs:
        return EqualsIgnoreCaseAscii(ext, row.inputExtension);
    case W::Otherwise:
        return true;
    }
    return false;
}

} // namespace

std::span<const KindRow> KindRows() {
    return kRows;
}

const KindRow& RowOf(ConversionKind kind) {
    return kRows[static_cast<std::size_t>(kind)];
}

std::optional<ConversionKind> DecideKind(ConversionMode mode, bool targetDwg,
                                         std::string_view inputPath) {
    const std::string_view ext = ExtensionOf(inputPath);
    for (const KindRow& row : kRows)
        if (row.mode == mode && Holds(row, targetDwg, ext))
            return row.kind;
    return std::nullopt;
}

std::optional<Tool> FirstToolOf(ConversionMode mode, std::optional<ConversionKind> kind) {
    if (kind)
        return RowOf(*kind).firstTool;
    std::optional<Tool> tool;
    for (const KindRow& row : kRows)
        if (row.mode == mode)
            tool = row.firstTool;
    return tool;
}

bool IsTwoStep(ConversionKind kind) {
    return RowOf(kind).secondTool.has_value();
}

std::string_view KindName(ConversionKind kind) {
    return RowOf(kind).name;
}

} // namespace conversion
