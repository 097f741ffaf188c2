// The compact members of an entity (cad::Name, cad::SideTags) behave as the std::string
// and Tags they stand for: copies are deep, equal texts are equal however they came.
#include <cad/Entity.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

namespace {

TEST(Name, EqualTextsAreEqualNamesWhateverTheirSource) {
    const std::string walls = "Walls";
    struct Case {
        cad::Name name;
        const char* text;
    };
    const Case cases[] = {{cad::Name("Walls"), "Walls"},
                          {cad::Name(walls), "Walls"},
                          {cad::Name(std::string_view(walls).substr(0, 4)), "Wall"},
                          {cad::Name(), ""},
                          {cad::Name(""), ""},
                          {cad::Name(std::string(300, 'x')), nullptr}};
    for (const Case& c : cases) {
        const std::string text = c.text ? c.text : std::string(300, 'x');
        SCOPED_TRACE(text.substr(0, 10));
        EXPECT_EQ(c.name, text);
        EXPECT_EQ(c.name, cad::Name(text));
        EXPECT_EQ(c.name.str(), text);
        EXPECT_EQ(c.name.empty(), text.empty());
        EXPECT_EQ(c.name.size(), text.size());
        EXPECT_EQ(std::string_view(c.name), text);
        EXPECT_EQ(std::string(c.name.c_str()), text);
        EXPECT_NE(c.name, text + "!");
    }
    cad::Name n = "A";
    n = walls;
    EXPECT_EQ(n, "Walls");
    n.clear();
    EXPECT_TRUE(n.empty());
    EXPECT_EQ("x" + cad::Name("y") + "z", "xyz");
    EXPECT_LT(cad::Name("a"), cad::Name("b")); // ordered by text, not by address
    std::map<std::string, int> byLayer;
    ++byLayer[cad::Name("L")]; // usable where a std::string is wanted
    EXPECT_EQ(byLayer.at("L"), 1);
}

TEST(Name, ThreadsNamingAtOnceGetOneCopyPerText) {
    std::vector<std::vector<cad::Name>> got(4);
    std::vector<std::thread> threads;
    for (auto& names : got)
        threads.emplace_back([&names] {
            for (int i = 0; i < 2000; ++i)
                names.push_back(cad::Name("layer " + std::to_string(i % 100)));
        });
    for (auto& t : threads)
        t.join();
    for (std::size_t i = 0; i < got[0].size(); ++i)
        for (const auto& names : got)
            ASSERT_EQ(&names[i].str(), &got[0][i].str()) << i; // the same shared copy
}

TEST(SideTags, CopiesAreDeepAndAnEmptyListHoldsNothing) {
    cad::Entity a;
    EXPECT_TRUE(a.xdata.empty());
    EXPECT_EQ(a.xdata.begin(), a.xdata.end());
    a.xdata.push_back({1001, "APP"});
    a.xdata.insert(a.xdata.end(), {cad::Tag(1000, "x"), cad::Tag(1070, 5)});
    a.appData.insert(a.appData.begin(), cad::Tag(102, "{ACAD_REACTORS"));
    cad::Entity b = a;
    b.xdata[1].value = "changed";
    b.xdata.push_back({1000, "more"});
    EXPECT_EQ(a.xdata.size(), 3u);
    EXPECT_EQ(a.xdata[1].value, "x");
    EXPECT_EQ(b.xdata.size(), 4u);
    const cad::Tags& view = a.xdata; // where a const Tags& is wanted
    EXPECT_EQ(view.front().value, "APP");
    EXPECT_EQ(a.appData.size(), 1u);

    a.xdata = cad::Tags{};
    EXPECT_TRUE(a.xdata.empty());
    a.xdata = {{1001, "B"}};
    EXPECT_EQ(a.xdata.size(), 1u);
    a.xdata.erase(a.xdata.begin());
    EXPECT_TRUE(a.xdata.empty());
    a.extra.Mutable().push_back({70, 1});
    cad::Entity moved = std::move(a);
    EXPECT_EQ(moved.extra.size(), 1u);
    EXPECT_EQ(moved.xdata.size(), 0u);
}

} // namespace
