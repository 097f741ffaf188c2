#include <cad/Cad.h>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using cad::Version;

// A drawing holding one default entity of kind T (with the block an INSERT needs).
template <class T> cad::Drawing OneOf() {
    cad::Drawing d;
    d.blocks.push_back(cad::Block{});
    d.blocks.back().name = "B";
    T data{};
    if constexpr (std::is_same_v<T, cad::Insert>)
        data.blockName = "B";
    cad::Entity e;
    e.data = data;
    d.ModelSpace().entities.push_back(e);
    return d;
}

// Every row of the table is read back as its own model type, under its name, with
// its subclass markers in order: the reader, the writer and the model agree.
TEST(EntityKinds, EveryKindOfTheTableWritesAndReadsBackAsItself) {
    std::set<std::string_view> names;
    std::apply(
        [&](const auto&... row) {
            auto check = [&](const auto& r) {
                using T = typename std::decay_t<decltype(r)>::Type;
                SCOPED_TRACE(std::string(r.dxfName));
                EXPECT_TRUE(names.insert(r.dxfName).second) << "two rows share a name";
                EXPECT_EQ(cad::FindEntityKind(r.dxfName), &cad::KindOf<T>());

                std::string text;
                ASSERT_TRUE(cad::WriteDxfToString(OneOf<T>(), text, {Version::AC1032, false}));
                std::size_t at = text.find("\n  0\n" + std::string(r.dxfName) + "\n");
                ASSERT_NE(at, std::string::npos);
                std::size_t end = text.find("\n  0\n", at + 1);
                std::size_t pos = at;
                for (std::string_view marker : r.subclasses) {
                    if (marker.empty())
                        break;
                    pos = text.find("\n100\n" + std::string(marker) + "\n", pos + 1);
                    EXPECT_LT(pos, end) << marker;
                }

                cad::Drawing back;
                ASSERT_TRUE(cad::ReadDxfBuffer(text.data(), text.size(), back));
                const cad::Entity* found = nullptr;
                for (const cad::Entity& e : back.ModelSpace().entities)
                    if (e.DxfName() == r.dxfName)
                        found = &e;
                ASSERT_NE(found, nullptr);
                EXPECT_NE(found->As<T>(), nullptr);
                EXPECT_EQ(found->Since(), r.since);
            };
            (check(row), ...);
        },
        cad::kEntityKinds);
    EXPECT_EQ(cad::FindEntityKind("3DSOLID"), nullptr);
    EXPECT_EQ(cad::FindEntityKind("line"), nullptr);
}

// What a version lacks becomes what it holds; what nothing can stand for is named.
TEST(EntityKinds, AnOlderVersionConvertsOrNamesWhatItCannotHold) {
    cad::Hatch emptyHatch; // no boundary: nothing to draw its outline with
    cad::MLine emptyMLine;
    cad::Leader shortLeader;
    shortLeader.vertices = {{0, 0, 0}};
    cad::LwPolyline lw;
    lw.vertices = {{0, 0}, {1, 0}};
    struct Case {
        const char* what;
        cad::EntityData data;
        Version version;
        std::map<std::string, std::size_t> converted, dropped;
    };
    const Case cases[] = {
        {"hatch without boundary", emptyHatch, Version::AC1009, {}, {{"HATCH", 1}}},
        {"mline without vertices", emptyMLine, Version::AC1009, {}, {{"MLINE", 1}}},
        {"leader of one vertex", shortLeader, Version::AC1009, {}, {{"LEADER", 1}}},
        {"ray", cad::Ray{}, Version::AC1009, {}, {{"RAY", 1}}},
        {"ray held", cad::Ray{}, Version::AC1012, {}, {}},
        {"lwpolyline", lw, Version::AC1012, {{"LWPOLYLINE", 1}}, {}},
        {"lwpolyline held", lw, Version::AC1014, {}, {}},
        {"shape", cad::UnknownEntity{"SHAPE", {{2, "S"}}}, Version::AC1009, {}, {}},
        {"3dsolid",
         cad::UnknownEntity{"3DSOLID", {{1, "x"}}},
         Version::AC1009,
         {},
         {{"3DSOLID", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cad::Drawing d;
        cad::Entity e;
        e.data = c.data;
        d.ModelSpace().entities.push_back(e);
        std::string out;
        cad::DxfWriteReport report;
        ASSERT_TRUE(cad::WriteDxfToString(d, out, {c.version, false}, &report));
        EXPECT_EQ(report.converted, c.converted);
        EXPECT_EQ(report.dropped, c.dropped);
    }
}

} // namespace
