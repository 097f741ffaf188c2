// The reader side of libdwf: ZIP archive, DWF package, W2D stream. Streams
// and packages come from the library's own writers where they can, and as
// bytes where a fault needs a shape no writer makes.
#include "dwf/DwfReader.h"
#include "W2dHistoryDecode.h"
#include "dwf/PackageWriter.h"
#include "dwf/W2dStream.h"
#include "dwf/W2dWriter.h"
#include "archive/ZipReader.h"
#include "archive/ZipWriter.h"
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using dwf::w2d::LogicalPoint;
using dwf::w2d::Shape;

std::string AsString(const std::vector<std::uint8_t>& v) {
    return {v.begin(), v.end()};
}

dwf::w2d::Stream Read(const std::string& bytes) {
    dwf::w2d::Stream s;
    std::string error;
    EXPECT_TRUE(dwf::w2d::ReadW2d(bytes, s, error)) << error;
    return s;
}

// A stream of every kind of primitive the writer makes, in binary forms.
std::string SampleStream() {
    dwf::w2d::Writer w;
    w.SetLayer(3, "Walls 墙");
    w.SetColor({10, 20, 30, 255});
    w.Line({100, 100}, {200, 300});
    const LogicalPoint poly[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    w.Polyline(poly);
    const std::vector<std::vector<LogicalPoint>> contours = {
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{10, 10}, {20, 10}, {20, 20}}};
    w.ContourSet(contours);
    w.Circle({5000, 5000}, 250);
    w.CircleArc({6000, 6000}, 100, 0, 16384);
    w.Ellipse({7000, 7000}, 300, 100, 0, 0, 8192);
    dwf::w2d::TextFont font;
    font.height = 120;
    w.SetFont(font);
    w.Text({800, 900}, "平面图 Plan");
    return AsString(w.Finish());
}

TEST(W2dReader, ReadsWhatTheWriterWrites) {
    dwf::w2d::Stream s = Read(SampleStream());
    EXPECT_TRUE(s.complete) << s.breakReason;
    ASSERT_EQ(s.primitives.size(), 7u);
    const auto& p = s.primitives;
    EXPECT_EQ(p[0].shape, Shape::Polyline);
    EXPECT_EQ(p[0].points, (std::vector<dwf::w2d::Point>{{100, 100}, {200, 300}}));
    EXPECT_EQ(p[0].rendition.rgba, 0x0A141EFFu);
    EXPECT_EQ(p[0].rendition.layer, 3);
    EXPECT_EQ(s.layerNames.at(3), "Walls 墙");
    EXPECT_EQ(p[1].points.size(), 3u);
    EXPECT_EQ(p[1].points[2], (dwf::w2d::Point{1000, 1000}));
    EXPECT_EQ(p[2].shape, Shape::ContourSet);
    EXPECT_EQ(p[2].contourSizes, (std::vector<std::uint32_t>{4, 3}));
    EXPECT_EQ(p[2].points.back(), (dwf::w2d::Point{20, 20}));
    EXPECT_EQ(p[3].shape, Shape::Arc);
    EXPECT_EQ(p[3].center, (dwf::w2d::Point{5000, 5000}));
    EXPECT_EQ(p[3].radiusX, 250);
    EXPECT_DOUBLE_EQ(p[4].endDeg, 90.0);
    EXPECT_EQ(p[5].radiusY, 100);
    EXPECT_DOUBLE_EQ(p[5].tiltDeg, 45.0);
    EXPECT_EQ(p[6].shape, Shape::Text);
    EXPECT_EQ(p[6].text, "平面图 Plan");
    EXPECT_EQ(p[6].font.height, 120);
    EXPECT_EQ(p[6].points[0], (dwf::w2d::Point{800, 900}));
}

TEST(W2dReader, LinePatternsByNumberNameAndDashes) {
    dwf::w2d::Writer w;
    w.SetLinePattern(2);
    w.Line({0, 0}, {10, 0});
    const std::int32_t dashes[] = {4, 2};
    w.SetDashPattern(100, dashes);
    w.Line({0, 0}, {10, 0});
    w.SetLinePattern(1);
    w.Line({0, 0}, {10, 0});
    std::string readable = "(W2D V06.00) (LinePattern ISO_Dot) L 0,0 1,1 (EndOfDWF)";
    dwf::w2d::Stream s = Read(AsString(w.Finish()));
    ASSERT_EQ(s.primitives.size(), 3u);
    EXPECT_EQ(s.primitives[0].rendition.linePattern, "Dashed");
    EXPECT_EQ(s.primitives[1].rendition.linePattern, "dashes #100");
    EXPECT_EQ(s.primitives[2].rendition.linePattern, "");
    EXPECT_EQ(Read(readable).primitives.at(0).rendition.linePattern, "ISO_Dot");
}

TEST(W2dReader, UnitsOfTheStreamOrOfAgreeingViewports) {
    auto viewport = [](const char* scale) {
        return std::string("(Viewport 'v' (Contour 1 4 0,0 9,0 9,9 0,9) (Units m ((") + scale +
               " 0 0 0)(0 " + scale + " 0 0)(0 0 1 0)(0 0 0 1))))\n";
    };
    auto read = [](const std::string& body) {
        return Read("(W2D V06.00)\n" + body + "L 0,0 1,1\n(EndOfDWF)");
    };
    dwf::w2d::Stream same = read(viewport("10") + viewport("10"));
    EXPECT_TRUE(same.hasUnits);
    EXPECT_DOUBLE_EQ(same.units[0], 10);
    EXPECT_EQ(same.unitsName, "m");
    dwf::w2d::Stream differ = read(viewport("10") + viewport("20"));
    EXPECT_FALSE(differ.hasUnits);
    EXPECT_EQ(differ.leftOut.size(), 1u);
    dwf::w2d::Stream own = read("(Units mm ((5 0 0 0)(0 5 0 0)(0 0 1 0)(0 0 0 1)))\n" +
                                viewport("10") + viewport("20"));
    EXPECT_TRUE(own.hasUnits);
    EXPECT_DOUBLE_EQ(own.units[0], 5);
    EXPECT_EQ(own.unitsName, "mm");
}

TEST(W2dReader, ReadableFormsAndFillMode) {
    dwf::w2d::Stream s = Read("(W2D V06.00)\n(Color 255,0,0,255)\nF\nP 3 0,0 10,0 5,5\nf\n"
                              "P 4 0,0 10,0 5,5 0,0\nC 2 L 1,2 3,4\n(Layer 7 'Doors')\n"
                              "(Text 5,6 'A \\'b\\'')\n(EndOfDWF)");
    EXPECT_TRUE(s.complete) << s.breakReason;
    ASSERT_EQ(s.primitives.size(), 4u);
    EXPECT_EQ(s.primitives[0].shape, Shape::Polygon);
    EXPECT_EQ(s.primitives[0].rendition.rgba, 0xFF0000FFu);
    EXPECT_EQ(s.primitives[1].shape, Shape::Polyline);
    EXPECT_EQ(s.primitives[2].rendition.rgba, 0x008000FFu); // default map, index 2
    EXPECT_EQ(s.primitives[3].text, "A 'b'");
    EXPECT_EQ(s.primitives[3].rendition.layer, 7);
    EXPECT_EQ(s.layerNames.at(7), "Doors");
}

// `payload` behind `header` as the extended binary opcode `code`, once with its
// length and once with the length unknown (0), reads to its end with `count`
// primitives.
void ExpectCompressedReads(const std::string& header, std::uint16_t code,
                           const std::string& payload, std::size_t count) {
    for (std::uint32_t length : {std::uint32_t(2 + payload.size() + 1), 0u}) {
        SCOPED_TRACE(length);
        std::string s = header + "{";
        for (int i = 0; i < 4; ++i)
            s += char(length >> (8 * i) & 0xFF);
        s += std::string{char(code & 0xFF), char(code >> 8)} + payload + "}";
        dwf::w2d::Stream got = Read(s);
        EXPECT_TRUE(got.complete) << got.breakReason;
        EXPECT_EQ(got.primitives.size(), count);
    }
}

TEST(W2dReader, ZlibCompressedStream) {
    std::string plain = SampleStream();
    std::string body = plain.substr(12);
    uLongf size = compressBound(uLong(body.size()));
    std::string packed(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                        reinterpret_cast<const Bytef*>(body.data()), uLong(body.size()), 6),
              Z_OK);
    packed.resize(size);
    ExpectCompressedReads(plain.substr(0, 12), 0x11, packed, 7);
}

// The format's own example: "SHE SELLS SEASHELLS BY THE SEASHORE".
TEST(W2dReader, HistoryCompressionDecodesTheFormatsExample) {
    std::string packed = std::string("\x2F\x00SHE SELLS SEASH\x09\x00\x24"
                                     "BY T\x16\x00\x06"
                                     "ASHORE\x00}",
                                     35);
    std::string out, error;
    std::size_t used = 0;
    ASSERT_TRUE(dwf::w2d::HistoryDecode(packed, 1000, out, used, error)) << error;
    EXPECT_EQ(out, "SHE SELLS SEASHELLS BY THE SEASHORE");
    EXPECT_EQ(used, packed.size() - 1);                                  // the "}" is not its
    EXPECT_FALSE(dwf::w2d::HistoryDecode(packed, 20, out, used, error)); // over the limit
    EXPECT_FALSE(dwf::w2d::HistoryDecode("\x10\x05\x00", 1000, out, used, error)); // before start

    // In a stream, with its length given and not given.
    std::string body = std::string("\x7AL 1,1 2,2\n\x09\x00\x0A(EndOfDWF)\x00", 25);
    ExpectCompressedReads("(W2D V00.55)", 0x10, body, 2);
}

// A broken stream keeps what came before the break and says where it broke.
TEST(W2dReader, BreaksKeepWhatCameBefore) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t kept;
    };
    std::string sample = SampleStream();
    const Case cases[] = {
        {"cut in the middle", sample.substr(0, sample.size() / 2), 1},
        {"no end mark", "(W2D V06.00) L 1,1 2,2", 1},
        {"unknown single-byte opcode", "(W2D V06.00) L 1,1 2,2 \x01 L 3,3 4,4", 1},
        {"huge count", "(W2D V06.00) L 1,1 2,2 P 999999999 1,1", 1},
        {"binary length past the end", std::string("(W2D V06.00) L 1,1 2,2 {\xff\xff\xff\x7f", 24),
         1},
        {"contour count beyond the stream", "(W2D V06.00) L 1,1 2,2 (Contour 4000000000 3)", 1},
        {"damaged compressed data",
         std::string("(W2D V06.00) L 1,1 2,2 {\x09\0\0\0\x11\0xxxxxx}", 36), 1},
        {"encrypted", "(W2D V06.00) L 1,1 2,2 (Encryption 'Password ') L 3,3 4,4 (EndOfDWF)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dwf::w2d::Stream s = Read(c.bytes);
        EXPECT_FALSE(s.complete);
        EXPECT_FALSE(s.breakReason.empty());
        EXPECT_GE(s.primitives.size(), c.kept);
        EXPECT_LT(s.primitives.size(), 7u);
    }
}

TEST(W2dReader, ANewerMajorRevisionIsSaid) {
    dwf::w2d::Stream s = Read("(W2D V07.10) L 1,1 2,2 (EndOfDWF)");
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(s.version, 710);
    EXPECT_EQ(s.leftOut.size(), 1u);
    EXPECT_TRUE(Read("(W2D V06.01) L 1,1 2,2 (EndOfDWF)").leftOut.empty());
}

TEST(W2dReader, RefusesWhatIsNoStream) {
    dwf::w2d::Stream s;
    std::string error;
    EXPECT_FALSE(dwf::w2d::ReadW2d("PK\3\4 nothing", s, error));
    EXPECT_NE(error.find("not a W2D stream"), std::string::npos);
}

std::string Package(const std::vector<std::pair<std::string, std::string>>& entries,
                    std::string_view prefix = "(DWF V06.00)") {
    archive::ZipWriter zip(prefix, 0);
    for (const auto& [name, text] : entries)
        EXPECT_TRUE(zip.Add(name, text));
    return AsString(zip.Finish());
}

TEST(ZipReader, ChecksWhatTheArchiveClaims) {
    std::string good = Package({{"a.txt", std::string(5000, 'a')}, {"b\\c.txt", "hello"}});
    archive::ZipReader zip;
    std::string error, text;
    ASSERT_TRUE(zip.Open(good, error)) << error;
    ASSERT_EQ(zip.Entries().size(), 2u);
    ASSERT_NE(zip.Find("b/c.txt"), nullptr); // separators taken as equal
    ASSERT_TRUE(zip.Read(*zip.Find("a.txt"), text, error)) << error;
    EXPECT_EQ(text, std::string(5000, 'a'));

    // A declared size above the limit is refused before anything is inflated.
    EXPECT_FALSE(zip.Read(*zip.Find("a.txt"), text, error, 100));
    EXPECT_NE(error.find("larger than"), std::string::npos);

    struct Lie {
        const char* what;
        std::size_t centralField; // offset within the first central entry
        std::uint32_t value;
        const char* reason;
    };
    const Lie lies[] = {
        {"CRC", 16, 0x12345678, "CRC mismatch"},
        {"size larger than the data", 24, 4000000, "inflates to"},
        {"compressed size past the end", 20, 0x7FFFFFF0, "past the end"},
        {"local header offset", 42, 7, "no local header"},
    };
    std::size_t central =
        good.rfind(std::string("PK\1\2", 4), good.rfind(std::string("PK\1\2", 4)) - 1);
    for (const Lie& l : lies) {
        SCOPED_TRACE(l.what);
        std::string bad = good;
        for (int i = 0; i < 4; ++i)
            bad[central + l.centralField + i] = char(l.value >> (8 * i) & 0xFF);
        archive::ZipReader z;
        ASSERT_TRUE(z.Open(bad, error)) << error;
        EXPECT_FALSE(z.Read(z.Entries()[0], text, error));
        EXPECT_NE(error.find(l.reason), std::string::npos) << error;
        EXPECT_TRUE(text.empty());
    }
    EXPECT_FALSE(zip.Open(good.substr(0, good.size() - 30), error));
    EXPECT_FALSE(zip.Open("PK", error));
}

std::string Manifest(const std::string& sections) {
    return "<dwf:Manifest xmlns:dwf='DWF-Manifest:6.0' version='6.0'><dwf:Sections>" + sections +
           "</dwf:Sections></dwf:Manifest>";
}

TEST(DwfReader, RefusesWhatIsNoTwoDimensionalDwf) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string eModel = Manifest("<dwf:Section type='com.autodesk.dwf.eModel' name='m' "
                                  "title='Model'/>");
    std::string encrypted = Package({{"manifest.xml", eModel}});
    encrypted[12 + 6] |= 1; // the local header's flags
    std::size_t central = encrypted.rfind(std::string("PK\1\2", 4));
    encrypted[central + 8] |= 1;
    const Case cases[] = {
        {"DWFx", Package({{"[Content_Types].xml", "<Types/>"}}, ""), "DWFx"},
        {"3D only", Package({{"manifest.xml", eModel}}), "3D-only"},
        {"encrypted", encrypted, "encrypted"},
        {"no manifest", Package({{"x.txt", "x"}}), "no manifest.xml"},
        {"manifest not XML", Package({{"manifest.xml", "<a><b></a>"}}), "not well-formed"},
        {"plain text", "hello world, not a drawing", "not a DWF file"},
        {"cut archive", Package({{"manifest.xml", eModel}}).substr(0, 40), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dwf::DwfFile f;
        std::string error;
        EXPECT_FALSE(dwf::ReadDwf(c.bytes, f, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(DwfReader, ReadsPackagesAndClassicFiles) {
    dwf::SheetPart a, b;
    a.title = "Ground floor";
    b.title = "Roof";
    for (dwf::SheetPart* s : {&a, &b}) {
        s->paperWidth = 420;
        s->paperHeight = 297;
        s->logicalToPaper = {0.01, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::string w2d = SampleStream();
        s->w2d.assign(w2d.begin(), w2d.end());
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(dwf::WritePackage({a, b}, {}, bytes, error)) << error;
    dwf::DwfFile f;
    ASSERT_TRUE(dwf::ReadDwf(AsString(bytes), f, error)) << error;
    EXPECT_EQ(f.version, 600);
    ASSERT_EQ(f.sheets.size(), 2u);
    EXPECT_EQ(f.sheets[0].title, "Ground floor");
    EXPECT_EQ(f.sheets[1].title, "Roof");
    EXPECT_EQ(f.sheets[0].paperUnits, "mm");
    EXPECT_DOUBLE_EQ(f.sheets[0].paperWidth, 420);
    ASSERT_EQ(f.sheets[1].streams.size(), 1u);
    EXPECT_TRUE(f.sheets[1].streams[0].hasTransform);
    EXPECT_DOUBLE_EQ(f.sheets[1].streams[0].transform[0], 0.01);
    EXPECT_EQ(Read(f.sheets[1].streams[0].bytes).primitives.size(), 7u);

    // Before 6.0 a file is one bare stream behind its own header.
    ASSERT_TRUE(dwf::ReadDwf("(DWF V00.55) L 1,1 2,2 (EndOfDWF)", f, error)) << error;
    EXPECT_TRUE(f.classic);
    EXPECT_EQ(f.version, 55);
    ASSERT_EQ(f.sheets.size(), 1u);
    dwf::w2d::Stream s = Read(f.sheets[0].streams[0].bytes);
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(s.primitives.size(), 1u);
}

} // namespace
