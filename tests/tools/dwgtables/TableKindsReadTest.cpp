// Tables and their styles read from DWG: the groups of every such object equal those of
// the DXF the writing program saved of the same drawing (reals within 1e-9), save by
// save; the 2004 and 2007 saves decode what the 2000 one does.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "TableKindsCommon.h"
#include "cad/DxfReader.h"
#include "cad/dwg/ReadDwg.h"

using namespace cad;

TEST(DwgTableKinds, EqualTheDxfTwins) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    struct Case {
        const char* dwg;
        const char* twin;
        std::vector<std::string> kinds;
        bool upperNames = false;    // R14 names its records in capitals
        bool earlierForm = false;   // a 2010 twin's style starts with its form's version (280)
        bool sameBlockName = false; // the DXF save names the table's block as the DWG does
    };
    const std::vector<std::string> all2000 = {"TABLESTYLE", "CELLSTYLEMAP", "TABLEGEOMETRY",
                                              "TABLECONTENT", "ACAD_TABLE"};
    const Case cases[] = {
        {"example_2000", "example_2000", all2000, false, false, true},
        {"example_2004", "example_2000", all2000},
        {"example_2007", "example_2000", {"CELLSTYLEMAP", "TABLEGEOMETRY"}},
        {"example_r14", "example_2000", all2000, true},
        {"example_2007", "example_2018", {"TABLESTYLE", "ACAD_TABLE", "TABLECONTENT"}, false, true},
        {"example_2010", "example_2018", {"TABLESTYLE", "TABLEGEOMETRY", "ACAD_TABLE"}},
        {"example_2013", "example_2018", {"TABLESTYLE", "TABLEGEOMETRY", "ACAD_TABLE"}},
        {"example_2018",
         "example_2018",
         {"TABLESTYLE", "TABLEGEOMETRY", "ACAD_TABLE", "TABLECONTENT"}},
        {"sample_2018", "sample_2018", {"TABLESTYLE"}},
    };
    std::map<std::string, Drawing> twins;
    for (const Case& c : cases) {
        if (!twins.count(c.twin)) {
            ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/" + c.twin + ".dxf", twins[c.twin]).ok);
        }
    }
    // R13 saves keep the table family as stored: not decoded, counted, none damaged.
    {
        Drawing d;
        dwg::ReadReport report;
        const std::vector<uint8_t> bytes = ReadBytes(CorpusDir() + "/dwg/example_r13.dwg");
        ASSERT_TRUE(dwg::ReadDwgBuffer(bytes.data(), bytes.size(), d, report).ok);
        EXPECT_FALSE(report.Damaged());
        for (const char* kind : {"TABLESTYLE", "CELLSTYLEMAP", "TABLEGEOMETRY", "TABLECONTENT"}) {
            EXPECT_TRUE(tables_test::GroupsOf(d, kind).empty()) << kind;
            EXPECT_EQ(report.undecodedObjects[kind], 1u) << kind;
        }
    }
    for (const Case& c : cases) {
        Drawing dwg;
        ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/" + c.dwg + ".dwg", dwg).ok) << c.dwg;
        for (const std::string& kind : c.kinds) {
            SCOPED_TRACE(std::string(c.dwg) + " " + kind);
            auto got = tables_test::GroupsOf(dwg, kind);
            auto want = tables_test::GroupsOf(twins[c.twin], kind);
            // Another save numbers the table's anonymous block its own way (so does the 2018 DXF).
            for (std::vector<Tags>* side : {&got, &want})
                for (Tags& tags : *side)
                    for (Tag& t : tags)
                        if (kind == "ACAD_TABLE" && t.code == 2 && !c.sameBlockName)
                            t.value.clear();
            for (Tags& tags : want) {
                if (c.earlierForm && tags.size() > 1 && tags[1].code == 280)
                    tags.erase(tags.begin() + 1);
                for (Tag& t : tags)
                    if (c.upperNames && t.code == 7)
                        for (char& ch : t.value)
                            ch = char(std::toupper(static_cast<unsigned char>(ch)));
            }
            ASSERT_FALSE(want.empty());
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_EQ(tables_test::FirstDifference(got[i], want[i]), "") << "object " << i;
        }
    }
}
