// The skin archive and the builder: window attributes, fonts, class defaults,
// attributes as text, custom classes, sub-trees.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Builder.h"
#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/List.h"
#include "ui/PaintManager.h"
#include "ui/Progress.h"

using namespace ui;
using uitest::Bytes;

TEST(SkinArchive, PackedEntriesReadBackByName) {
    auto zip = SkinArchive::Pack({{"main.xml", Bytes("<Window/>")}, {"common/图标.png", uitest::FakePng(3, 4)}});
    SkinArchive a;
    ASSERT_TRUE(a.Open(zip.data(), zip.size()));
    EXPECT_EQ(a.Read("main.xml"), Bytes("<Window/>"));
    EXPECT_EQ(a.Read("common/图标.png"), uitest::FakePng(3, 4));
    EXPECT_FALSE(a.Read("missing.xml"));
    EXPECT_FALSE(a.Read("Main.xml")) << "names are exact";
}

TEST(SkinArchive, GarbageIsRefusedAndKeepsThePreviousArchive) {
    auto zip = SkinArchive::Pack({{"a.xml", Bytes("x")}});
    SkinArchive a;
    ASSERT_TRUE(a.Open(zip.data(), zip.size()));
    std::string junk = "PK\x03\x04 not really a zip";
    EXPECT_FALSE(a.Open(junk.data(), junk.size()));
    EXPECT_TRUE(a.Read("a.xml"));
}

TEST(Attributes, ColoursAndImageSpecs) {
    EXPECT_EQ(ParseColor("#FF7ED321"), 0xFF7ED321u);
    EXPECT_EQ(ParseColor("#7ed321"), 0xFF7ED321u);
    EXPECT_FALSE(ParseColor("FF7ED321"));
    EXPECT_FALSE(ParseColor("#FF7ED32G"));
    EXPECT_EQ(FormatColor(0xFF7ED321u), "#FF7ED321");
    ImageSpec s = ParseImageSpec("file='cad2version.png' source='0,321,210,642' dest='385,25,595,346'");
    EXPECT_EQ(s.file, "cad2version.png");
    EXPECT_EQ(s.source, (Rect{0, 321, 210, 642}));
    EXPECT_EQ(s.dest, (Rect{385, 25, 595, 346}));
    EXPECT_EQ(ParseImageSpec("logo.png").file, "logo.png");
    EXPECT_EQ(ParseImageSpec("").file, "");
    EXPECT_EQ(ParseImageSpec("file=''").file, "") << "empty file means no image";
}

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::InstallHost(); }
    void Build(const std::string& xml, ControlFactory f = nullptr) {
        auto c = builder.CreateFromString(xml, pm, f, true);
        ASSERT_NE(c, nullptr) << builder.GetError();
        pm.AttachRoot(std::move(c));
    }
    PaintManager pm;
    DialogBuilder builder;
};

TEST_F(BuilderTest, WindowRootFontsAndDefaults) {
    Build(R"(<Window size="1024,720" mininfo="1024,720" caption="0,0,0,100" sizebox="4,4,6,6" bkcolor="#FFFFFFFF">
      <Font id="0" name="微软雅黑" size="14" default="true"/>
      <Font id="4" name="微软雅黑" size="16" underline="true"/>
      <Default name="Button" value="textcolor=&quot;#FF333333&quot; height=&quot;30&quot;"/>
      <VerticalLayout name="root">
        <Button name="a"/>
        <Button name="b" height="44"/>
        <Label name="c" font="4"/>
      </VerticalLayout></Window>)");
    const WindowSkinInfo& info = pm.SkinInfo();
    EXPECT_EQ(info.initSize, (Size{1024, 720}));
    EXPECT_EQ(info.minSize, (Size{1024, 720}));
    EXPECT_EQ(info.caption, (Rect{0, 0, 0, 100}));
    EXPECT_EQ(info.sizeBox, (Rect{4, 4, 6, 6}));
    EXPECT_EQ(pm.GetDefaultFont().size, 14);
    EXPECT_TRUE(pm.GetFont(4).underline);
    EXPECT_EQ(pm.GetFont(99).size, 14) << "unknown ids fall back to the default font";
    EXPECT_EQ(pm.FindControl("a")->GetAttribute("textcolor"), "#FF333333");
    EXPECT_EQ(pm.FindControl("a")->GetFixedHeight(), 30);
    EXPECT_EQ(pm.FindControl("b")->GetFixedHeight(), 44) << "own attributes come after the class default";
    EXPECT_EQ(pm.FindControl("c")->GetFont(), 4);
}

// Every attribute a skin writes reads back as text, as the code may set it later.
TEST_F(BuilderTest, AttributesReadBackAsText) {
    Build(R"(<Window><VerticalLayout name="root" inset="20,0,20,0" childpadding="5">
      <Button name="btn" width="60" height="20" padding="1,2,3,4" text="打开文件" tooltip="打开目录" userdata="u"
              bkcolor="#FF112233" bordercolor="#FFD6D6D6" bordersize="1" borderround="3,3" font="1"
              textcolor="#FF333333" hottextcolor="#FF347AEB" pushedtextcolor="#FF347AEB"
              normalimage="file='a.png' source='0,0,20,19'" hotimage="b.png" align="center" textpadding="1,1,1,1"/>
      <Option name="opt" group="g" selected="true" bindtabname="tab" bindtabindex="2" selectedtextcolor="#FF000001"/>
      <Progress name="bar" min="0" max="100" value="40" forecolor="#FF347AEB" bkcolor="#FFD7D7D7"/>
      <Control name="plain" float="true" pos="385,25,595,346" visible="false" enabled="false"/>
      <Label name="custom" whatever="kept as text"/>
    </VerticalLayout></Window>)");
    struct Case {
        const char* control;
        const char* attr;
        const char* value;
    } cases[] = {
        {"root", "inset", "20,0,20,0"},     {"root", "childpadding", "5"},
        {"btn", "width", "60"},             {"btn", "height", "20"},
        {"btn", "padding", "1,2,3,4"},      {"btn", "text", "打开文件"},
        {"btn", "tooltip", "打开目录"},     {"btn", "userdata", "u"},
        {"btn", "bkcolor", "#FF112233"},    {"btn", "bordercolor", "#FFD6D6D6"},
        {"btn", "bordersize", "1"},         {"btn", "borderround", "3,3"},
        {"btn", "font", "1"},               {"btn", "textcolor", "#FF333333"},
        {"btn", "hottextcolor", "#FF347AEB"}, {"btn", "normalimage", "file='a.png' source='0,0,20,19'"},
        {"btn", "hotimage", "b.png"},       {"btn", "align", "center"},
        {"opt", "group", "g"},              {"opt", "selected", "true"},
        {"opt", "bindtabname", "tab"},      {"opt", "bindtabindex", "2"},
        {"bar", "value", "40"},             {"bar", "max", "100"},
        {"bar", "forecolor", "#FF347AEB"},  {"plain", "pos", "385,25,595,346"},
        {"plain", "float", "true"},         {"plain", "visible", "false"},
        {"plain", "enabled", "false"},      {"custom", "whatever", "kept as text"},
    };
    for (auto& c : cases) {
        Control* ctl = pm.FindControl(c.control);
        ASSERT_NE(ctl, nullptr) << c.control;
        EXPECT_EQ(ctl->GetAttribute(c.attr), c.value) << c.control << "." << c.attr;
    }
    // Code sets the same texts later; they take effect.
    Control* bar = pm.FindControl("bar");
    bar->SetAttribute("forecolor", "#FFF1707A");
    EXPECT_EQ(static_cast<Progress*>(bar->GetInterface("Progress"))->GetForeColor(), 0xFFF1707Au);
    bar->SetAttribute("value", "250");
    EXPECT_EQ(bar->GetAttribute("value"), "100") << "values stay within the range";
}

TEST_F(BuilderTest, CustomClassesAreAskedByExactName) {
    std::vector<std::string> asked;
    Build(R"(<Window><VerticalLayout name="root">
        <ButtonEx name="tile"/><buttonex name="lower"/><Unknown name="u"><Button name="inner"/></Unknown>
        <VerticalLayoutEx name="head"><Option name="o"/></VerticalLayoutEx>
      </VerticalLayout></Window>)",
          [&](std::string_view cls) -> std::unique_ptr<Control> {
              asked.emplace_back(cls);
              if (cls == "ButtonEx") return std::make_unique<Button>();
              if (cls == "VerticalLayoutEx") return std::make_unique<VerticalLayout>();
              return nullptr;
          });
    EXPECT_EQ(asked, (std::vector<std::string>{"ButtonEx", "buttonex", "Unknown", "VerticalLayoutEx"}))
        << "built-in names are not asked";
    EXPECT_NE(pm.FindControl("tile"), nullptr);
    EXPECT_EQ(pm.FindControl("lower"), nullptr) << "other letter case is not the custom class";
    EXPECT_EQ(pm.FindControl("inner"), nullptr) << "an unknown element is skipped with its sub-tree";
    ASSERT_NE(pm.FindControl("o"), nullptr) << "children of a custom container are built";
    EXPECT_EQ(pm.FindControl("o")->GetParent(), pm.FindControl("head"));
}

TEST_F(BuilderTest, RowTemplatesFromTheArchive) {
    uitest::InstallSkin({{"listitem.xml", R"(<ListContainerElement height="48">
        <Label name="id" width="50"/><Label name="filename"/><Progress name="progress" width="100" height="6"/>
      </ListContainerElement>)"}});
    auto row = builder.Create("listitem.xml", pm);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetClass(), "ListContainerElementUI");
    EXPECT_EQ(row->GetFixedHeight(), 48);
    EXPECT_NE(row->FindSubControl("progress"), nullptr);
    EXPECT_EQ(builder.Create("nothere.xml", pm), nullptr);
    EXPECT_FALSE(builder.GetError().empty());
    EXPECT_EQ(builder.CreateFromString("<Window><Button", pm), nullptr);
    EXPECT_NE(builder.GetError().find("XML"), std::string::npos);
}

TEST_F(BuilderTest, ClassTextsAndInterfaces) {
    struct Case {
        const char* element;
        const char* cls;
        const char* iface;
    } cases[] = {
        {"Control", "ControlUI", "Control"},          {"Container", "ContainerUI", "Container"},
        {"VerticalLayout", "VerticalLayoutUI", "VerticalLayout"}, {"HorizontalLayout", "HorizontalLayoutUI", "Container"},
        {"TabLayout", "TabLayoutUI", "TabLayout"},    {"Label", "LabelUI", "Label"},
        {"Text", "TextUI", "Label"},                  {"Button", "ButtonUI", "Button"},
        {"FadeButton", "FadeButtonUI", "Button"},     {"Option", "OptionUI", "Option"},
        {"Progress", "ProgressUI", "Progress"},       {"Edit", "EditUI", "Edit"},
        {"Combo", "ComboUI", "Combo"},                {"List", "ListUI", "List"},
        {"ListContainerElement", "ListContainerElementUI", "ListItem"},
        {"ListLabelElement", "ListLabelElementUI", "ListItem"}, {"GifAnim", "GifAnimUI", "GifAnim"},
    };
    for (auto& c : cases) {
        auto ctl = CreateBuiltinControl(c.element);
        ASSERT_NE(ctl, nullptr) << c.element;
        EXPECT_EQ(ctl->GetClass(), c.cls);
        EXPECT_NE(ctl->GetInterface(c.iface), nullptr) << c.element << " as " << c.iface;
        EXPECT_NE(ctl->GetInterface("control"), nullptr) << "interface names ignore case";
    }
    EXPECT_EQ(CreateBuiltinControl("Label")->GetInterface("Button"), nullptr);
}
