#pragma once
// What one file becomes, decided per file from the mode, the page options and the
// file's own extension. Everything a kind needs is one row of the kinds table
// (ConversionKind.cpp); the rest of the conversion derives from it.
//
// A new kind: its enumerator here, its row in kRows (same place in the order), and its
// pieces in KindPieces.cpp unless an existing function already writes them; a new
// program also gets its Tool (ConverterTools). The compiler checks the order and that
// a second tool comes with its pieces.
#include <optional>
#include <span>
#include <string_view>

#include "conversion/ConversionMode.h"
#include "conversion/ConverterTools.h"

namespace conversion {

enum class ConversionKind {
    VersionToDwg,
    VersionToDxf,
    Cad2Pdf,
    Cad2Pic,
    Pdf2Dwg,
    Pdf2Dxf,
    Dwg2Dxf,
    Dxf2Dwg,
    Dwf2Dwg,
    Dwg2Dwf,
};

struct CmdLineResult;
struct KindInput;

// When a mode's file is of the row's kind; a mode's rows are asked in table order.
enum class KindWhen {
    TargetDwg, // the page's opt_DWG is selected
    InputIs,   // the input's extension is `inputExtension`, in any letter case
    Otherwise,
};

// The shape of a kind's final output; B is the output base.
enum class OutputForm {
    File,         // B + extension
    Folder,       // the folder B itself, created before the first tool runs
    FileInFolder, // a new folder B holding the input's stem + extension
};

// What the out-value strOutType holds for the kind.
enum class OutTypeSource { None, ImageType, OutputExtension, InputExtension };

struct KindRow {
    ConversionKind kind;
    std::string_view name; // "cad2pdf", "pdf2dwg", ... for logs and tests
    ConversionMode mode;
    KindWhen when = KindWhen::Otherwise;
    std::string_view inputExtension; // for KindWhen::InputIs
    Tool firstTool;
    OutputForm output = OutputForm::File;
    std::string_view extension; // of the final output file; "" for a folder of pages
    // Without a target version (no comboCADVersion) only the input is named.
    bool needsVersion = false;
    OutTypeSource outType = OutTypeSource::None;
    // The pieces after Q(in); they may name the intermediate file and the page size.
    void (*pieces)(const KindInput& k, CmdLineResult& r);
    // Two-step kinds: the tool that reads the intermediate file, and the pieces of its
    // line after Q(tool).
    std::optional<Tool> secondTool;
    void (*secondPieces)(const KindInput& k, CmdLineResult& r) = nullptr;
};

std::span<const KindRow> KindRows();
const KindRow& RowOf(ConversionKind kind);

// nullopt for mode None, and in mode 4 for an input that is neither ".dwg" nor ".dxf"
// (the pickers never let one in).
std::optional<ConversionKind> DecideKind(ConversionMode mode, bool targetDwg,
                                         std::string_view inputPath);

// The first tool of a file of the mode: its kind's, or, when no kind was decided (no
// mode page, an unknown extension), that of the mode's last row. nullopt for None.
std::optional<Tool> FirstToolOf(ConversionMode mode, std::optional<ConversionKind> kind);

// cad2pic and pdf2dwg: a first tool writes an intermediate file that a second reads.
bool IsTwoStep(ConversionKind kind);

std::string_view KindName(ConversionKind kind);

} // namespace conversion
