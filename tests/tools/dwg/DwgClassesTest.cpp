// Objects of class numbers from 500 up take their kind from the classes
// section, in every version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes.h"
#include "CorpusFiles.h"
#include "cad/dwg/ReadDwg.h"

using namespace cad::dwg;

namespace {

ClassDef Class(int number, const char* dxfName) {
    ClassDef c;
    c.number = number;
    c.dxfName = dxfName;
    return c;
}

} // namespace

// A section that skips numbers or lists them out of order still names each
// object by the number its class carries, not by its place in the list.
TEST(DwgClasses, FoundByTheirOwnNumber) {
    const std::vector<ClassDef> classes = {Class(500, "ACDBDICTIONARYWDFLT"), Class(502, "HATCH"),
                                           Class(501, "LWPOLYLINE"), Class(515, "WIPEOUT")};
    struct Case {
        int type;
        const char* name; // nullptr: no such class
    } const cases[] = {{500, "ACDBDICTIONARYWDFLT"},
                       {501, "LWPOLYLINE"},
                       {502, "HATCH"},
                       {515, "WIPEOUT"},
                       {503, nullptr},
                       {499, nullptr}};
    for (const Case& c : cases) {
        const ClassDef* found = FindClass(classes, c.type);
        if (!c.name) {
            EXPECT_EQ(found, nullptr) << c.type;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.type;
        EXPECT_EQ(found->dxfName, c.name) << c.type;
    }
}

// Every class-numbered entity and object of every corpus drawing is named by
// its class; none is left as an unknown number.
TEST(DwgClasses, EveryCorpusObjectIsNamedByItsClass) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present: " << QUILLON_CORPUS_DIR;
    for (const std::string& f : CorpusDwgFiles()) {
        cad::Drawing d;
        ReadReport r;
        ASSERT_TRUE(ReadDwg(f, d, r).ok) << f;
        for (const auto* names : {&r.unknownEntities, &r.undecodedObjects})
            for (const auto& [name, n] : *names)
                EXPECT_EQ(name.find("UNKNOWN_CLASS"), std::string::npos) << f << ": " << name;
    }
}
