#include <gtest/gtest.h>

#include <set>

#include "conversion/ComboItems.h"
#include "conversion/ConversionKind.h"
#include "conversion/ConversionMode.h"
#include "conversion/ConversionOptions.h"
#include "conversion/ConverterTools.h"
#include "conversion/PathText.h"

namespace conversion {
namespace {

using M = ConversionMode;
using K = ConversionKind;

TEST(ConversionModeVocabulary, PageIndexListTableAndOption) {
    struct Row {
        int page;
        M mode;
        std::string_view list;
        JobTableKind table;
        std::string_view option;
    };
    const Row rows[] = {
        {0, M::Cad2Version, "list_cad2other", JobTableKind::Cad, "opt_cad2version"},
        {1, M::Cad2Pdf, "list_cad2other", JobTableKind::Cad, "opt_cad2pdf"},
        {2, M::Cad2Pic, "list_cad2other", JobTableKind::Cad, "opt_cad2pic"},
        {3, M::Pdf2Cad, "list_pdf2cad", JobTableKind::Pdf, "opt_pdf2cad"},
        {4, M::DwgDxf, "list_cad2other", JobTableKind::Cad, "opt_dwgdxf"},
        {5, M::Cad2Dwf, "list_cad2dwf", JobTableKind::Cad, "opt_cad2dwf"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ModeFromPage(r.page), r.mode);
        EXPECT_EQ(ListControlName(ListForMode(r.mode)), r.list) << r.page;
        EXPECT_EQ(JobTableForMode(r.mode), r.table) << r.page;
        EXPECT_EQ(ModeOptionName(r.mode), r.option);
        EXPECT_EQ(ModeOfOption(r.option), r.mode);
    }
    EXPECT_EQ(ModeFromPage(-1), M::None);
    EXPECT_EQ(ModeFromPage(6), M::None);
    EXPECT_EQ(ModeOptionName(M::None), "");
    EXPECT_EQ(ModeOfOption("opt_DWG"), M::None);
    EXPECT_EQ(ModeOfOption(""), M::None);
}

TEST(ConversionModeVocabulary, OpenFiltersAndAcceptedInputs) {
    EXPECT_EQ(OpenFilterForMode(M::Cad2Pic).display, "CAD文件(*.dxf;*.dwg)");
    EXPECT_EQ(OpenFilterForMode(M::DwgDxf).pattern, "*.dxf;*.dwg");
    EXPECT_EQ(OpenFilterForMode(M::Pdf2Cad).display, "pdf文件(*.pdf)");
    EXPECT_EQ(OpenFilterForMode(M::Pdf2Cad).pattern, "*.pdf");
    EXPECT_EQ(OpenFilterForMode(M::Cad2Dwf).display, "CAD文件(*.dxf;*.dwg;*.dwf)");
    EXPECT_EQ(OpenFilterForMode(M::Cad2Dwf).pattern, "*.dxf;*.dwg;*.dwf");

    struct Row {
        M mode;
        std::string_view path;
        bool accepted;
    };
    const Row rows[] = {
        {M::Cad2Version, "/d/A.DWG", true},  {M::Cad2Pdf, "/d/b.Dxf", true},
        {M::Cad2Pic, "/d/c.pdf", false},     {M::DwgDxf, "/d/p.dwf", false},
        {M::Pdf2Cad, "/d/S.PDF", true},      {M::Pdf2Cad, "/d/s.dwg", false},
        {M::Cad2Dwf, "/d/plan.DwF", true},   {M::Cad2Dwf, "/d/plan.dxf", true},
        {M::Cad2Dwf, "/d/plan.dwg", true},   {M::Cad2Dwf, "/d/plan.pdf", false},
        {M::Cad2Pdf, "/d/noext", false},     {M::Cad2Pdf, "/d/dir.dwg/file", false},
        {M::Cad2Pdf, "/d/x.dwg.bak", false},
    };
    for (const Row& r : rows) EXPECT_EQ(IsAcceptedInput(r.mode, r.path), r.accepted) << r.path;
}

TEST(ConversionKindDecision, ByModeOptionAndExtension) {
    struct Row {
        M mode;
        bool targetDwg;
        std::string_view path;
        std::optional<K> kind;
    };
    const Row rows[] = {
        {M::Cad2Version, true, "/d/a.dxf", K::VersionToDwg},
        {M::Cad2Version, false, "/d/a.dwg", K::VersionToDxf},
        {M::Cad2Pdf, true, "/d/a.dwg", K::Cad2Pdf},
        {M::Cad2Pic, false, "/d/a.dwg", K::Cad2Pic},
        {M::Pdf2Cad, true, "/d/a.pdf", K::Pdf2Dwg},
        {M::Pdf2Cad, false, "/d/a.pdf", K::Pdf2Dxf},
        {M::DwgDxf, false, "/d/A.DWG", K::Dwg2Dxf},
        {M::DwgDxf, true, "/d/b.Dxf", K::Dxf2Dwg},
        {M::DwgDxf, false, "/d/b.dwf", std::nullopt},
        {M::Cad2Dwf, false, "/d/plan.DWF", K::Dwf2Dwg},
        {M::Cad2Dwf, false, "/d/plan.dxf", K::Dwg2Dwf},
        {M::Cad2Dwf, false, "/d/plan.dwg", K::Dwg2Dwf},
        {M::None, true, "/d/a.dwg", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(DecideKind(r.mode, r.targetDwg, r.path), r.kind) << r.path;
    EXPECT_TRUE(IsTwoStep(K::Cad2Pic));
    EXPECT_TRUE(IsTwoStep(K::Pdf2Dwg));
    EXPECT_FALSE(IsTwoStep(K::Pdf2Dxf));
}

TEST(ConversionKindDecision, EveryAcceptedInputOfEveryModeHasAKindOfThatMode) {
    std::set<K> reached;
    for (int page = 0; page < 6; ++page) {
        const M mode = ModeFromPage(page);
        for (std::string_view ext : AcceptedExtensions(mode)) {
            for (bool targetDwg : {false, true}) {
                const std::string path = "/d/File" + ToLowerAscii(ext);
                const auto kind = DecideKind(mode, targetDwg, path);
                ASSERT_TRUE(kind) << page << " " << path;
                EXPECT_EQ(RowOf(*kind).mode, mode) << KindName(*kind);
                EXPECT_EQ(FirstToolOf(mode, kind), RowOf(*kind).firstTool);
                reached.insert(*kind);
            }
        }
    }
    // A row after its mode's catch-all row would never be chosen.
    for (const KindRow& row : KindRows()) EXPECT_TRUE(reached.count(row.kind)) << row.name;
}

TEST(ComboItems, VersionWordsAndOutOfRange) {
    const std::string_view words[] = {"ACAD2018", "ACAD2013", "ACAD2010", "ACAD2007", "ACAD2004",
                                      "ACAD2000", "ACAD14",   "ACAD13",   "ACAD12"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(VersionWord(i), words[i]);
    EXPECT_EQ(kCadVersions[4].itemText, "AutoCAD 2004/2005/2006");
    EXPECT_EQ(VersionWord(-1), std::nullopt);
    EXPECT_EQ(VersionWord(9), std::nullopt);
}

TEST(ComboItems, PageSizeListsShareTheirFirst23) {
    ASSERT_EQ(kPageSizesCad2Pdf.size(), 23u);
    ASSERT_EQ(kPageSizesCad2Pic.size(), 28u);
    EXPECT_EQ(kPageSizesCad2Pdf[4], "1280 * 728");
    EXPECT_EQ(kPageSizesCad2Pdf.back(), "10240 * 4320");
    EXPECT_EQ(kPageSizesCad2Pic[23], "20000 * 10000");
    EXPECT_EQ(kPageSizesCad2Pic.back(), "60000 * 30000");
    EXPECT_EQ(kOutputQualities[kDefaultOutputQualityIndex], "600DPI");
    EXPECT_EQ(kImageTypes[kDefaultImageTypeIndex], "PNG");
    EXPECT_EQ(kImageTypes.back(), "SVG");
}

TEST(PageSizeText, SplitsAtTheFirstSeparator) {
    const auto s = SplitPageSize("1280 * 728");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, "1280");
    EXPECT_EQ(s->height, "728");
    const auto twice = SplitPageSize("1 * 2 * 3");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->width, "1");
    EXPECT_EQ(twice->height, "2 * 3");
    EXPECT_FALSE(SplitPageSize("A4"));
    EXPECT_FALSE(SplitPageSize("800*600"));
    EXPECT_FALSE(SplitPageSize(""));
}

TEST(ConverterTools, PathsBesideTheExecutableAndInTools) {
    const std::string e = "/opt/quillon/";
    EXPECT_EQ(ToolPath(e, Tool::OdCopyEx), "/opt/quillon/Tools/OdCopyEx.exe");
    EXPECT_EQ(ToolPath(e, Tool::OdPdfExportEx), "/opt/quillon/Tools/OdPdfExportEx.exe");
    EXPECT_EQ(ToolPath(e, Tool::OdDwfImportEx), "/opt/quillon/Tools/OdDwfImportEx.exe");
    EXPECT_EQ(ToolPath(e, Tool::OdDwfExportEx), "/opt/quillon/Tools/OdDwfExportEx.exe");
    EXPECT_EQ(ToolPath(e, Tool::Pdf2Cad), "/opt/quillon/Tools/PDF2CAD.exe");
    EXPECT_EQ(ToolPath(e, Tool::PreViewer), "/opt/quillon/Tools/PreViewer.exe");
    EXPECT_EQ(ToolPath(e, Tool::MuDraw), "/opt/quillon/mudraw.exe");
    EXPECT_EQ(Pdf2CadSettingsPath(e), "/opt/quillon/Tools/pdf2cad.ini");

    EXPECT_EQ(FirstToolOf(M::Cad2Version, std::nullopt), Tool::OdCopyEx);
    EXPECT_EQ(FirstToolOf(M::DwgDxf, std::nullopt), Tool::OdCopyEx);
    EXPECT_EQ(FirstToolOf(M::Cad2Pdf, std::nullopt), Tool::OdPdfExportEx);
    EXPECT_EQ(FirstToolOf(M::Cad2Pic, K::Cad2Pic), Tool::OdPdfExportEx);
    EXPECT_EQ(FirstToolOf(M::Pdf2Cad, K::Pdf2Dwg), Tool::Pdf2Cad);
    EXPECT_EQ(FirstToolOf(M::Cad2Dwf, K::Dwf2Dwg), Tool::OdDwfImportEx);
    EXPECT_EQ(FirstToolOf(M::Cad2Dwf, K::Dwg2Dwf), Tool::OdDwfExportEx);
    EXPECT_EQ(FirstToolOf(M::Cad2Dwf, std::nullopt), Tool::OdDwfExportEx);
    EXPECT_EQ(FirstToolOf(M::None, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace conversion
