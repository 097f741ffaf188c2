// The header variables writer against the corpus: the table decodes every stored header
// to its end, and writing the decoded values again gives the same data bits, a frame with
// a sound CRC, and what the reader takes from it. Drawings' own values reach the file.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>

#include "CorpusFiles.h"
#include "FileSections.h"
#include "HeaderVars.h"
#include "HeaderVarsWriter.h"
#include "Streams.h"
#include "cad/Drawing.h"

namespace cad::dwg {
namespace {

struct Decoded {
    std::vector<HeaderValue> values;
    HeaderLayout at;         // bits of the table's items in the body
    size_t stringsStart = 0; // 2007 on: where the string stream starts
};

struct Section {
    Version v = Version::Unknown;
    int maintenance = 0, codePage = 30;
    std::vector<uint8_t> bytes;
    size_t bodyStart = 0;
    uint32_t bodySize = 0;
};

Section HeaderSectionOf(const std::string& path) {
    std::vector<unsigned char> file = ReadBytes(path);
    Section out;
    FileSections s;
    s.version = VersionFromMagic(std::string_view(reinterpret_cast<const char*>(file.data()),
                                                  std::min<size_t>(6, file.size())));
    std::string err;
    if (s.version == Version::Unknown)
        return out;
    bool ok = s.version <= Version::R2000   ? ReadSectionsR15(file, s, err)
              : s.version == Version::R2007 ? ReadSectionsR2007(file, s, err)
                                            : ReadSectionsR2004(file, s, err);
    if (!ok)
        return out;
    out.v = s.version;
    out.maintenance = s.maintenance;
    out.codePage = s.codePage;
    out.bytes = s.header;
    out.bodyStart =
        20 + ((out.v >= Version::R2010 && out.maintenance > 3) || out.v >= Version::R2018 ? 4 : 0);
    const uint8_t* p = out.bytes.data() + 16;
    out.bodySize = uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
    return out;
}

// Reads a header body with the writer's table: what the table says is there must be.
Decoded DecodeWithTable(const Section& sec) {
    Decoded d;
    BitReader base(sec.bytes.data() + sec.bodyStart, sec.bodySize, sec.v);
    base.setCodePage(sec.codePage);
    Streams s(base);
    if (sec.v >= Version::R2007) {
        size_t endBit = uint32_t(s.dat.RL());
        d.stringsStart = s.LocateStrings(endBit);
        s.SplitHandles(endBit, size_t(sec.bodySize) * 8);
    }
    DecodeHeaderValues(s, sec.v, d.values, &d.at);
    return d;
}

bool Bit(const uint8_t* p, size_t i) {
    return (p[i >> 3] >> (7 - (i & 7))) & 1;
}

// The first entry, texts aside, whose stored bits differ between two decoded bodies (the
// writing programs differ in whether a text counts its terminating zero); -1 when none.
int FirstDifferentEntry(const uint8_t* a, const Decoded& da, const uint8_t* b, const Decoded& db) {
    auto table = HeaderVarTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (da.at.ends[i] == 0 || table[i].code == HvCode::TV)
            continue;
        size_t na = da.at.ends[i] - da.at.starts[i], nb = db.at.ends[i] - db.at.starts[i];
        if (na != nb)
            return int(i);
        for (size_t k = 0; k < na; ++k)
            if (Bit(a, da.at.starts[i] + k) != Bit(b, db.at.starts[i] + k))
                return int(i);
    }
    return -1;
}

void ExpectSameValues(const std::vector<HeaderValue>& a, const std::vector<HeaderValue>& b,
                      Version v, const std::string& what) {
    auto table = HeaderVarTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (v < table[i].since || v > table[i].until)
            continue;
        SCOPED_TRACE(what + " $" + table[i].name + " #" + std::to_string(i));
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].z, b[i].z);
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].handle, b[i].handle);
        EXPECT_EQ(a[i].color.index, b[i].color.index);
        EXPECT_EQ(a[i].color.rgb, b[i].color.rgb);
    }
}

TEST(HeaderVarsWriter, CorpusHeadersDecodeToTheirEndAndWriteBackUnchanged) {
    std::vector<std::string> files = CorpusDwgFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << QUILLON_CORPUS_DIR;
    int checked = 0;
    for (const std::string& path : files) {
        Section sec = HeaderSectionOf(path);
        if (sec.v == Version::Unknown || sec.v == Version::R2007)
            continue; // not a file this writer produces (or not R13 and later)
        SCOPED_TRACE(path);
        Decoded orig = DecodeWithTable(sec);
        // The table's items end where the stored data ends (up to byte padding); from
        // 2007 on the data runs up to the string stream.
        if (sec.v < Version::R2007)
            EXPECT_LE(size_t(sec.bodySize) * 8 - orig.at.dataEnd, 12u);
        else
            EXPECT_EQ(orig.at.dataEnd, orig.stringsStart);

        std::vector<uint8_t> mine =
            WriteHeaderVarsSection(orig.values, sec.v, sec.maintenance, sec.codePage);
        HeaderVars readBack, readOrig;
        std::string err;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            ReadHeaderVars(mine, sec.v, sec.maintenance, sec.codePage, readBack, err, warnings))
            << err;
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        ASSERT_TRUE(ReadHeaderVars(sec.bytes, sec.v, sec.maintenance, sec.codePage, readOrig, err,
                                   warnings));
        EXPECT_EQ(readBack.handSeed, readOrig.handSeed);
        EXPECT_EQ(readBack.modelSpace, readOrig.modelSpace);
        EXPECT_EQ(readBack.dictNamed, readOrig.dictNamed);
        EXPECT_EQ(readBack.extMax.x, readOrig.extMax.x);
        EXPECT_EQ(readBack.versionGuid, readOrig.versionGuid);

        Section out = sec;
        out.bytes = mine;
        out.bodySize = uint32_t(mine.size() - sec.bodyStart - 2 - 16);
        Decoded again = DecodeWithTable(out);
        ExpectSameValues(orig.values, again.values, sec.v, "written");
        // Bit for bit the same data as the writing program stored.
        int diff = FirstDifferentEntry(mine.data() + sec.bodyStart, again,
                                       sec.bytes.data() + sec.bodyStart, orig);
        EXPECT_EQ(diff, -1) << "$" << HeaderVarTable()[size_t(std::max(diff, 0))].name;
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

// The value of the table entry of a name (the one the version stores).
const HeaderValue& ValueOf(const std::vector<HeaderValue>& values, Version v, const char* name) {
    auto table = HeaderVarTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (std::string_view(table[i].name) == name && v >= table[i].since && v <= table[i].until)
            return values[i];
    ADD_FAILURE() << name << " not in the table";
    static const HeaderValue none;
    return none;
}

// The reader hands the model every variable through the table (2007 too, which the writer
// does not produce): where it also reads a variable by hand, both readings agree, up to the
// section's last variables.
TEST(HeaderVarsWriter, TableReadingAgreesWithTheReadersOwnInEveryVersion) {
    std::vector<std::string> files = CorpusDwgFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << QUILLON_CORPUS_DIR;
    std::set<Version> versions;
    for (const std::string& path : files) {
        Section sec = HeaderSectionOf(path);
        if (sec.v == Version::Unknown)
            continue;
        SCOPED_TRACE(path);
        HeaderVars h;
        std::string err;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            ReadHeaderVars(sec.bytes, sec.v, sec.maintenance, sec.codePage, h, err, warnings))
            << err;
        ASSERT_FALSE(h.values.empty());
        const auto& x = h.values;
        EXPECT_EQ(ValueOf(x, sec.v, "LTSCALE").x, h.ltScale);
        EXPECT_EQ(ValueOf(x, sec.v, "TEXTSIZE").x, h.textSize);
        EXPECT_EQ(ValueOf(x, sec.v, "DIMSCALE").x, h.dimScale);
        EXPECT_EQ(ValueOf(x, sec.v, "CELTSCALE").x, h.celtScale);
        EXPECT_EQ(ValueOf(x, sec.v, "HANDSEED").handle, h.handSeed);
        EXPECT_EQ(ValueOf(x, sec.v, "CLAYER").handle, h.cLayer);
        EXPECT_EQ(ValueOf(x, sec.v, "EXTMAX").x, h.extMax.x);
        EXPECT_EQ(ValueOf(x, sec.v, "PLIMMAX").y, h.pLimMax.y);
        EXPECT_EQ(ValueOf(x, sec.v, "MENU").text, h.menuName);
        EXPECT_EQ(ValueOf(x, sec.v, "NAMED_OBJECTS").handle, h.dictNamed);
        EXPECT_EQ(ValueOf(x, sec.v, "MODEL_SPACE").handle, h.modelSpace);
        EXPECT_EQ(ValueOf(x, sec.v, "CONTINUOUS").handle, h.ltContinuous);
        if (sec.v >= Version::R2000) {
            EXPECT_EQ(ValueOf(x, sec.v, "INSUNITS").x, h.insUnits);
            EXPECT_EQ(ValueOf(x, sec.v, "VERSIONGUID").text, h.versionGuid);
        }
        versions.insert(sec.v);
    }
    EXPECT_TRUE(versions.count(Version::R2007));
    EXPECT_GE(versions.size(), 7u);
}

class Names : public HeaderHandles {
  public:
    uint64_t Find(HvRef ref, const std::string& name) const override {
        if (ref == HvRef::Layer)
            return name == "Walls" ? 0x40 : 0x10;
        if (ref == HvRef::Root)
            return std::string_view(name) == "MODEL_SPACE" ? 0x1F : 0x99;
        return 0;
    }
};

class HeaderVarsFromDrawing : public ::testing::TestWithParam<Version> {};

TEST_P(HeaderVarsFromDrawing, DxfValuesReachTheReader) {
    const Version v = GetParam();
    Drawing d;
    d.SetHeader("$LTSCALE", {Tag(40, 2.5)});
    d.SetHeader("$ANGBASE", {Tag(50, 90.0)}); // degrees in DXF, radians stored
    d.SetHeader("$CLAYER", {Tag(8, "Walls")});
    d.SetHeader("$EXTMAX", {Tag(10, 100.0), Tag(20, 50.0), Tag(30, 1.0)});
    d.SetHeader("$LIMMAX", {Tag(10, 420.0), Tag(20, 297.0)});
    d.SetHeader("$TDCREATE", {Tag(40, 2458264.25)});
    d.SetHeader("$CELWEIGHT", {Tag(370, 50)});
    d.SetHeader("$LWDISPLAY", {Tag(290, 1)});
    d.SetHeader("$INSUNITS", {Tag(70, 4)});
    d.SetHeader("$FINGERPRINTGUID", {Tag(2, "{ABC}")});
    d.SetHeader("$MENU", {Tag(1, "mymenu")});
    std::vector<HeaderValue> vals = HeaderValuesOf(d, Names(), 0x1234);
    std::vector<uint8_t> sec = WriteHeaderVarsSection(vals, v, 6, 30);

    HeaderVars h;
    std::string err;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadHeaderVars(sec, v, 6, 30, h, err, warnings)) << err;
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(h.ltScale, 2.5);
    EXPECT_NEAR(h.angBase, M_PI / 2, 1e-15);
    EXPECT_EQ(h.cLayer, 0x40u);
    EXPECT_EQ(h.extMax.x, 100.0);
    EXPECT_EQ(h.extMax.z, 1.0);
    EXPECT_EQ(h.limMax.y, 297.0);
    EXPECT_NEAR(h.tdCreate, 2458264.25, 1e-8);
    EXPECT_EQ(h.handSeed, 0x1234u);
    EXPECT_EQ(h.modelSpace, 0x1Fu);
    EXPECT_EQ(h.menuName, "mymenu");
    if (v >= Version::R2000) {
        EXPECT_EQ(h.celWeight, 50);
        EXPECT_TRUE(h.lwDisplay);
        EXPECT_EQ(h.insUnits, 4);
        EXPECT_EQ(h.fingerprintGuid, "{ABC}");
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, HeaderVarsFromDrawing,
                         ::testing::Values(Version::R13, Version::R14, Version::R2000,
                                           Version::R2004, Version::R2010, Version::R2013,
                                           Version::R2018));

} // namespace
} // namespace cad::dwg
