// Output and intermediate names of inputs whose names use most of the file system's
// limit: the base part gives way, the stamp and the extension stay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BuildHarness.h"
#include "conversion/PathText.h"
#include "conversion/UniqueTimeStamps.h"
#include "platform/Paths.h"

namespace conversion {
namespace {

using M = ConversionMode;
using test::Harness;
using test::kT;
using test::MapOptionSource;

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

// Whether every multi-byte sequence of `text` is whole.
bool IsWholeUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead & 0xC0) == 0x80 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(FitLastComponent, CutsOnlyTheLastComponentAtACharacterBoundary) {
    const std::string han = "图";  // 3 bytes
    const std::string emoji = "📐"; // 4 bytes
    const std::string longFolder = "/" + Repeat("d", 300);
    struct Case {
        const char* name;
        std::string path;
        std::size_t reserved;
        std::string expected;
    };
    const Case cases[] = {
        {"short", "/d/floor.dwg", 27, "/d/floor.dwg"},
        {"exactly fits", "/d/" + Repeat("a", 228), 27, "/d/" + Repeat("a", 228)},
        {"one byte over", "/d/" + Repeat("a", 229), 27, "/d/" + Repeat("a", 228)},
        {"no folder", Repeat("a", 300), 23, Repeat("a", 232)},
        {"3-byte characters, room falls inside one", "/d/" + Repeat(han, 90), 26,
         "/d/" + Repeat(han, 76)},
        {"4-byte characters, room falls inside one", "/d/x" + Repeat(emoji, 70), 27,
         "/d/x" + Repeat(emoji, 56)},
        {"a long folder is not this function's", longFolder + "/f.dwg", 27, longFolder + "/f.dwg"},
        {"empty last component", "/opt/quillon/output/", 27, "/opt/quillon/output/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fitted = FitLastComponent(c.path, c.reserved);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_LE(FileNameOf(fitted).size() + c.reserved, kNameMax);
        EXPECT_TRUE(IsWholeUtf8(fitted));
    }
}

TEST(FitLastComponent, StampLengthIsThatOfTheFormat) {
    EXPECT_EQ(platform::FormatTimeStamp({2024, 12, 31, 23, 59, 59, 999}).size(), kStampBytes);
    EXPECT_EQ(kT.size(), kStampBytes);
}

// Every kind, with an input whose name is 250 bytes of three-byte characters and
// ASCII: each name a job makes fits, is whole UTF-8 and keeps stamp and extension,
// and a real file system takes the output.
TEST(LongInputNames, EveryKindNamesOutputsTheFileSystemTakes) {
    struct Case {
        const char* name;
        M mode;
        bool targetDwg;
        const char* inputExtension;
        const char* outputEnd; // after the stamp; "" for a folder
    };
    const Case cases[] = {
        {"version", M::Cad2Version, true, ".dwg", ".dwg"},
        {"cad2pdf", M::Cad2Pdf, false, ".dwg", ".pdf"},
        {"cad2pic", M::Cad2Pic, false, ".dxf", ""},
        {"pdf2dwg", M::Pdf2Cad, true, ".pdf", ".dwg"},
        {"pdf2dxf", M::Pdf2Cad, false, ".pdf", ""},
        {"dwg2dxf", M::DwgDxf, false, ".dwg", ".dxf"},
        {"dwg2dwf", M::Cad2Dwf, false, ".dwg", ".dwf"},
    };
    char pattern[] = "/tmp/quillon-longname-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;

    for (const Case& c : cases) {
        for (bool custom : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (custom ? " / custom folder" : " / input folder"));
            // 80 characters of 3 bytes, then ASCII up to 250 bytes with the extension.
            std::string stem = Repeat("图", 80);
            stem += Repeat("x", 250 - stem.size() - 4);
            const std::string in = folder + "/" + stem + c.inputExtension;
            MapOptionSource s = MapOptionSource::SkinDefaults(c.mode);
            if (c.mode == M::Pdf2Cad) {
                s.options["opt_DWG"] = c.targetDwg;
                s.options["opt_DXF"] = !c.targetDwg;
            }
            if (custom)
                s.UseCustomFolder(folder);

            Harness h;
            const ConvertJob job = h.BuildOne(s, in);
            for (const std::string& path : {job.strOutput, job.strTemp}) {
                for (const auto& part : std::filesystem::path(path)) {
                    EXPECT_LE(part.string().size(), kNameMax) << path;
                }
                EXPECT_TRUE(IsWholeUtf8(path)) << path;
            }
            // The output, or for pdf2dxf its folder, ends with the stamp and the extension.
            const std::string named = c.mode == M::Pdf2Cad && !c.targetDwg
                                          ? platform::GetParentDir(job.strOutput)
                                          : job.strOutput;
            EXPECT_TRUE(named.ends_with(kT + c.outputEnd)) << named;
            if (!job.strTemp.empty())
                EXPECT_TRUE(job.strTemp.ends_with(kT + ".pdf") ||
                            job.strTemp.ends_with(kT + ".dxf"));

            std::error_code ec;
            if (std::string(c.outputEnd).empty()) {
                std::filesystem::create_directory(named, ec);
                EXPECT_FALSE(ec) << ec.message();
                EXPECT_TRUE(std::filesystem::is_directory(named));
            } else {
                std::ofstream out(job.strOutput);
                EXPECT_TRUE(out.good()) << job.strOutput;
            }
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace conversion
