#include "conversion/OptionReader.h"

#include <gtest/gtest.h>

#include "Fakes.h"

namespace conversion {
namespace {

using M = ConversionMode;
using test::MapOptionSource;

TEST(OptionReader, SkinDefaultsOfEveryPage) {
    const ConversionOptions v = ReadConversionOptions(MapOptionSource::SkinDefaults(M::Cad2Version));
    EXPECT_EQ(v.mode, M::Cad2Version);
    EXPECT_TRUE(v.modePageFound);
    EXPECT_TRUE(v.targetDwg);
    EXPECT_EQ(v.cadVersionIndex, 0);

    const ConversionOptions pdf = ReadConversionOptions(MapOptionSource::SkinDefaults(M::Cad2Pdf));
    EXPECT_TRUE(pdf.colourOutput);
    EXPECT_TRUE(pdf.keepBackground);
    EXPECT_EQ(pdf.pageSize, "800 * 600");
    EXPECT_EQ(pdf.resolution, "600");

    const ConversionOptions pic = ReadConversionOptions(MapOptionSource::SkinDefaults(M::Cad2Pic));
    EXPECT_EQ(pic.imageType, "png");

    const ConversionOptions p2c = ReadConversionOptions(MapOptionSource::SkinDefaults(M::Pdf2Cad));
    EXPECT_FALSE(p2c.targetDwg);
    EXPECT_EQ(p2c.severalFiles, false);

    const ConversionOptions plain = ReadConversionOptions(MapOptionSource::SkinDefaults(M::DwgDxf));
    EXPECT_TRUE(plain.toInputFolder);
    EXPECT_EQ(plain.customFolder, "");
}

TEST(OptionReader, MissingControlsTakeTheirRule) {
    MapOptionSource s;  // a page without any control
    s.page = 1;
    s.oldDir = std::nullopt;
    s.outPath = "/ignored";
    const ConversionOptions o = ReadConversionOptions(s);
    EXPECT_FALSE(o.targetDwg);                // missing opt_DWG: DXF
    EXPECT_FALSE(o.colourOutput);             // missing opt_Color: grey
    EXPECT_TRUE(o.keepBackground);            // missing opt_bkColor: coloured background
    EXPECT_EQ(o.resolution, "600");           // missing comboOutputQuality
    EXPECT_EQ(o.pageSize, std::nullopt);      // missing comboPageSize: no paper arguments
    EXPECT_EQ(o.cadVersionIndex, std::nullopt);
    EXPECT_EQ(o.imageType, "");
    EXPECT_EQ(o.severalFiles, std::nullopt);  // WritePdf2CadMultiPage is then not called
    EXPECT_TRUE(o.toInputFolder);             // missing opt_OldDir: the input's folder
}

TEST(OptionReader, QualityTextLessItsLastThreeCharacters) {
    struct Row {
        std::optional<std::string> text;
        std::string resolution;
    };
    const Row rows[] = {
        {"100DPI", "100"},   {"300DPI", "300"},   {"400DPI", "400"},   {"600DPI", "600"},
        {"720DPI", "720"},   {"1200DPI", "1200"}, {"2400DPI", "2400"}, {"4800DPI", "4800"},
        {"", "600"},         {std::nullopt, "600"}, {"DPI", ""},       {"72点每英寸", "72点"},
    };
    for (const Row& r : rows) {
        MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Pdf);
        if (r.text) s.texts["comboOutputQuality"] = *r.text;
        else s.RemoveControl("comboOutputQuality");
        EXPECT_EQ(ReadConversionOptions(s).resolution, r.resolution) << r.text.value_or("<missing>");
    }
}

TEST(OptionReader, ImageTypeInLowerCaseAndFolders) {
    MapOptionSource s = MapOptionSource::SkinDefaults(M::Cad2Pic);
    s.texts["comboOutputType"] = "TIFF";
    s.UseCustomFolder("/home/u/out");
    const ConversionOptions o = ReadConversionOptions(s);
    EXPECT_EQ(o.imageType, "tiff");
    EXPECT_FALSE(o.toInputFolder);
    EXPECT_EQ(o.customFolder, "/home/u/out");
}

TEST(OptionReader, NoModeOrNoPage) {
    MapOptionSource none = MapOptionSource::SkinDefaults(M::Cad2Pdf);
    none.page = -1;
    EXPECT_EQ(ReadConversionOptions(none).mode, M::None);
    EXPECT_FALSE(ReadConversionOptions(none).modePageFound);

    MapOptionSource gone = MapOptionSource::SkinDefaults(M::Cad2Pdf);
    gone.pageExists = false;
    const ConversionOptions o = ReadConversionOptions(gone);
    EXPECT_EQ(o.mode, M::Cad2Pdf);
    EXPECT_FALSE(o.modePageFound);
    EXPECT_FALSE(o.colourOutput);  // nothing read from a page that is not there
}

}  // namespace
}  // namespace conversion
