// TEXT and MTEXT: codes, alignment, wrapping.
#include "RenderFixture.h"
#include <gtest/gtest.h>

using namespace rendertest;
using cadrender::Vec2;

namespace {

std::vector<std::string> Texts(const Recorded& r)
{
    std::vector<std::string> out;
    for (const auto& t : r.texts) out.push_back(t.utf8);
    return out;
}

struct CodeCase { const char* raw; const char* shown; };
class TextCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(TextCodes, SpecialCharactersAndToggles)
{
    cad::Drawing d = NewDrawing();
    cad::Text t;
    t.value = GetParam().raw;
    d.ModelSpace().entities.push_back(MakeEntity(t));
    Recorded r = Render(d);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0].utf8, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Text, TextCodes, ::testing::Values(
    CodeCase{"%%c50", "\xE2\x8C\x80" "50"},
    CodeCase{"90%%d %%p0.1", "90\xC2\xB0 \xC2\xB1" "0.1"},
    CodeCase{"%%uunder%%u and 100%%%", "under and 100%"},
    CodeCase{"%%065BC", "ABC"},
    CodeCase{"\xE5\x9B\xBE\xE7\xBA\xB8 A1", "\xE5\x9B\xBE\xE7\xBA\xB8 A1"}));

struct MTextCase { const char* raw; std::vector<std::string> lines; };
class MTextCodes : public ::testing::TestWithParam<MTextCase> {};

TEST_P(MTextCodes, FormattingIsStrippedAndParagraphsSplit)
{
    cad::Drawing d = NewDrawing();
    cad::MText t;
    t.value = GetParam().raw;
    d.ModelSpace().entities.push_back(MakeEntity(t));
    EXPECT_EQ(Texts(Render(d)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(MText, MTextCodes, ::testing::Values(
    MTextCase{"{\\fArial|b1|i0|c0|p34;Bold}\\PLine 2", {"Bold", "Line 2"}},
    MTextCase{"\\H2.5x;\\C1;red \\Lunder\\l", {"red under"}},
    MTextCase{"1\\S1^2;\\~inch", {"11/2\xC2\xA0inch"}},
    MTextCase{"a\\\\b \\{c\\}", {"a\\b {c}"}},
    MTextCase{"\\A1;top\\P\\Pthird", {"top", "third"}}));

TEST(TextAlignment, CentredAndRightAlignedTextSitOnTheirAlignPoint)
{
    cad::Drawing d = NewDrawing();
    cad::Text c;
    c.value = "ABCD";
    c.height = 2;
    c.hAlign = 1;
    c.alignPoint = {10, 0, 0};
    cad::Text right = c;
    right.hAlign = 2;
    right.vAlign = 3;
    right.alignPoint = {0, 20, 0};
    right.rotation = 90;
    d.ModelSpace().entities = {MakeEntity(c), MakeEntity(right)};
    Recorded r = Render(d);
    ASSERT_EQ(r.texts.size(), 2u);
    const auto& a = r.texts[0];
    Vec2 mid = a.toDrawing.Apply({a.advance / 2, 0});
    EXPECT_NEAR(mid.x, 10, 1e-9);
    EXPECT_NEAR(mid.y, 0, 1e-9);
    EXPECT_NEAR(a.toDrawing.Apply({0, 1}).y, 2, 1e-9); // one unit = the height
    const auto& b = r.texts[1];
    Vec2 topEnd = b.toDrawing.Apply({b.advance, 1});  // top right corner of the text
    EXPECT_NEAR(topEnd.x, 0, 1e-9);
    EXPECT_NEAR(topEnd.y, 20, 1e-9);
}

TEST(TextAlignment, FitStretchesBetweenItsPoints)
{
    cad::Drawing d = NewDrawing();
    cad::Text t;
    t.value = "AB"; // 1.2 heights wide at width factor 1
    t.height = 1;
    t.hAlign = 5;
    t.insert = {0, 0, 0};
    t.alignPoint = {6, 0, 0};
    d.ModelSpace().entities.push_back(MakeEntity(t));
    Recorded r = Render(d);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_NEAR(r.texts[0].toDrawing.Apply({r.texts[0].advance, 0}).x, 6, 1e-9);
    EXPECT_NEAR(r.texts[0].toDrawing.Apply({0, 1}).y, 1, 1e-9);
}

TEST(MTextLayout, WrapsAtTheReferenceWidthAndCentresOnItsAttachment)
{
    cad::Drawing d = NewDrawing();
    cad::MText t;
    t.value = "aaa bbb ccc";  // 6.6 heights; 4 fit on a line
    t.height = 1;
    t.refWidth = 4.5;
    t.attachment = 5;  // middle centre
    t.insert = {100, 50, 0};
    d.ModelSpace().entities.push_back(MakeEntity(t));
    Recorded r = Render(d);
    EXPECT_EQ(Texts(r), (std::vector<std::string>{"aaa bbb", "ccc"}));
    cadrender::Box box;
    for (const auto& run : r.texts) {
        box.Add(run.toDrawing.Apply({0, 1}));
        box.Add(run.toDrawing.Apply({run.advance, 0}));
    }
    EXPECT_NEAR((box.minX + box.maxX) / 2, 100, 1e-9);
    EXPECT_NEAR((box.minY + box.maxY) / 2, 50, 1e-9);
}

TEST(MTextLayout, InlineColourHeightAndWidthStartNewRunsOnTheSameLine)
{
    cad::Drawing d = NewDrawing();
    cad::MText t;
    t.value = "{\\C1;red}{\\H2x;\\W0.5;big}{\\c16711680;blue}\\C256;end";
    t.height = 1;
    cad::Entity e = MakeEntity(t);
    e.color = cad::Color::Index(3);
    d.ModelSpace().entities.push_back(e);
    Recorded r = Render(d);
    ASSERT_EQ(Texts(r), (std::vector<std::string>{"red", "big", "blue", "end"}));
    EXPECT_EQ(r.texts[0].color, (cadrender::Rgb{1, 0, 0}));
    EXPECT_EQ(r.texts[1].color, (cadrender::Rgb{0, 1, 0}));  // back to the entity's colour
    EXPECT_EQ(r.texts[2].color, (cadrender::Rgb{0, 0, 1}));  // \c is 0xBBGGRR
    EXPECT_EQ(r.texts[3].color, (cadrender::Rgb{0, 1, 0}));  // by layer: the entity's own
    // Runs follow each other: "red" 1.8 wide, "big" at twice the height and half the width.
    EXPECT_NEAR(r.texts[1].toDrawing.Apply({0, 0}).x, 1.8, 1e-9);
    EXPECT_NEAR(r.texts[1].toDrawing.Apply({0, 1}).y - r.texts[1].toDrawing.Apply({0, 0}).y, 2, 1e-9);
    EXPECT_NEAR(r.texts[2].toDrawing.Apply({0, 0}).x, 1.8 + 1.8 * 2 * 0.5, 1e-9);
    // All on one baseline.
    EXPECT_NEAR(r.texts[3].toDrawing.Apply({0, 0}).y, r.texts[0].toDrawing.Apply({0, 0}).y, 1e-9);
}

TEST(MTextLayout, CjkWrapsBetweenCharacters)
{
    cad::Drawing d = NewDrawing();
    cad::MText t;
    t.value = "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94"; // five characters, no blanks
    t.height = 1;
    t.refWidth = 1.9;  // three characters fit
    d.ModelSpace().entities.push_back(MakeEntity(t));
    EXPECT_EQ(Texts(Render(d)), (std::vector<std::string>{"\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89", "\xE5\x9B\x9B\xE4\xBA\x94"}));
}

} // namespace
