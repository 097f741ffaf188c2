// Damaged DXF values: the entity holding one is refused and counted by kind; the rest
// of the drawing is read as it is.
#include "DamagedValues.h"
#include "HostileDxf.h"
#include <cad/DxfReader.h>
#include <cad/ReadDrawing.h>
#include <gtest/gtest.h>
#include <limits>

using namespace cadtest;

TEST(DamagedDxfValues, EntitiesWithDamagedValuesAreRefusedByKind) {
    struct Case {
        const char* what;
        DxfEntity entity;
        bool refused;
    } cases[] = {
        {"line end moved to 2.9e155", DxfLine("0", "0", "2.9e155", "3"), true},
        {"coordinate beyond a double", DxfLine("0", "0", "1e400", "3"), true},
        {"coordinate nan", DxfLine("nan", "0", "1", "3"), true},
        {"coordinate inf", DxfLine("0", "-inf", "1", "3"), true},
        {"arc start angle 1.5e156", DxfArc("1", "1.5e156", "10"), true},
        {"arc radius 1e200", DxfArc("1e200", "0", "10"), true},
        {"large but real coordinates", DxfLine("0", "0", "4.5e7", "-3.2e6"), false},
        {"angle of many turns", DxfArc("1", "7200", "10"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = DxfText({DxfLine("0", "0", "21.6", "3"), c.entity});
        cad::Drawing d;
        cad::RefusedEntities refused;
        ASSERT_TRUE(cad::ReadDxfBuffer(text.data(), text.size(), d, refused));
        EXPECT_EQ(d.ModelSpace().entities.size(), c.refused ? 1u : 2u);
        EXPECT_EQ(refused.size(), c.refused ? 1u : 0u);
        if (c.refused)
            EXPECT_EQ(refused[c.entity.name], 1u);
    }
}

TEST(DamagedDxfValues, NoteSaysDamagedAndNamesWhatWasLeftOut) {
    cad::ReadNotes notes;
    notes.damaged = true;
    notes.damagedLeftOut = {{"LINE", 1}, {"ARC", 2}};
    EXPECT_EQ(cad::DescribeDamage(notes), "input is damaged; damaged, left out: ARC ×2, LINE ×1");
    notes.damagedLeftOut.clear();
    EXPECT_EQ(cad::DescribeDamage(notes), "input is damaged");
    EXPECT_EQ(cad::DescribeDamage(cad::ReadNotes{}), "");
}

// Entities decoded from DWG carry no text to check: their values are checked as numbers.
TEST(DamagedDxfValues, DecodedEntitiesWithDamagedValuesAreLeftOutByKind) {
    auto entity = [](cad::EntityData data) {
        cad::Entity e;
        e.data = std::move(data);
        return e;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    cad::Arc hugeAngle;
    hugeAngle.radius = 1;
    hugeAngle.startAngle = 1.5e156;
    cad::Insert nanScale;
    nanScale.scale = {1, nan, 1};
    cad::Text inf;
    inf.height = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        cad::Entity e;
        bool damaged;
    } cases[] = {
        {"line end at 2.9e155", entity(cad::Line{{0, 0, 0}, {2.9e155, 3, 0}}), true},
        {"arc angle 1.5e156", entity(hugeAngle), true},
        {"insert scale NaN", entity(nanScale), true},
        {"text height inf", entity(inf), true},
        {"sound line", entity(cad::Line{{0, 0, 0}, {21.6, 3, 0}}), false},
    };
    cad::Drawing d;
    for (const auto& c : cases) {
        EXPECT_EQ(cad::HoldsDamagedValue(c.e), c.damaged) << c.what;
        d.ModelSpace().entities.push_back(c.e);
    }
    std::map<std::string, std::size_t> leftOut;
    cad::LeaveOutDamaged(d, leftOut);
    EXPECT_EQ(d.ModelSpace().entities.size(), 1u);
    EXPECT_EQ(leftOut, (std::map<std::string, std::size_t>{
                           {"ARC", 1}, {"INSERT", 1}, {"LINE", 1}, {"TEXT", 1}}));
}
