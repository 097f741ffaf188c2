// Which file the viewer opens from the words of its command line.
#include "ViewerPath.h"
#include <gtest/gtest.h>
#include <set>

namespace {

struct PathCase {
    const char* name;
    std::vector<std::string> args;
    std::set<std::string> existing;
    std::string chosen;
};

class ViewerPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ViewerPath, Chooses)
{
    const PathCase& c = GetParam();
    auto exists = [&](const std::string& p) { return c.existing.count(p) > 0; };
    EXPECT_EQ(previewer::ChooseViewerPath(c.args, exists), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Words, ViewerPath, ::testing::Values(
    PathCase{"None", {}, {}, ""},
    PathCase{"OneWord", {"/d/a.dxf"}, {}, "/d/a.dxf"},
    PathCase{"BlanksInThePath", {"/d/my", "plan", "v2.dxf"}, {"/d/my plan v2.dxf"}, "/d/my plan v2.dxf"},
    PathCase{"JoinedWinsOverFirstWord", {"/d/a", "b.dxf"}, {"/d/a", "/d/a b.dxf"}, "/d/a b.dxf"},
    PathCase{"OnlyTheFirstWordExists", {"/d/a.dxf", "extra"}, {"/d/a.dxf"}, "/d/a.dxf"},
    PathCase{"NothingExistsGivesTheJoinedText", {"/d/x", "y.dxf"}, {}, "/d/x y.dxf"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
