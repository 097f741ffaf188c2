// main.xml against what the window code relies on: control names, tab pages in order,
// option groups, bindings and defaults, combo items, list columns and the fixed sizes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SkinArchive.h"

using skintest::EffectiveAttr;
using skintest::FindAllNamed;
using skintest::FindNamed;

namespace {

class MainLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_doc = new pugi::xml_document;
        s_loaded = skintest::SkinArchive::Built().Parse("main.xml", *s_doc);
    }
    static void TearDownTestSuite() { delete s_doc; }
    void SetUp() override { ASSERT_TRUE(s_loaded) << "main.xml missing or malformed"; }

    static pugi::xml_node Window() { return s_doc->child("Window"); }
    static pugi::xml_node Named(const std::string& name) { return FindNamed(Window(), name); }
    // The element children of a container, i.e. a tab layout's pages in order.
    static std::vector<pugi::xml_node> Items(pugi::xml_node node) {
        std::vector<pugi::xml_node> items;
        for (pugi::xml_node c : node.children())
            if (c.type() == pugi::node_element) items.push_back(c);
        return items;
    }
    static bool Selected(pugi::xml_node n) { return EffectiveAttr(n, "selected") == "true"; }
    static bool Hidden(pugi::xml_node n) { return EffectiveAttr(n, "visible") == "false"; }

    static pugi::xml_document* s_doc;
    static bool s_loaded;
};
pugi::xml_document* MainLayout::s_doc = nullptr;
bool MainLayout::s_loaded = false;

TEST_F(MainLayout, RootWindowHasItsSizesShadowAndFonts) {
    const std::pair<const char*, const char*> attrs[] = {
        {"size", "1024,720"},       {"mininfo", "1024,720"},      {"caption", "0,0,0,100"},
        {"sizebox", "4,4,6,6"},     {"showshadow", "true"},       {"shadowimage", "shadow.png"},
        {"shadowcorner", "30,30,30,30"}, {"shadowsize", "25"},    {"bkcolor", "#FFFFFFFF"},
        {"bordercolor", "#FFD6D6D6"}, {"bordersize", "1"},
    };
    for (const auto& [attr, value] : attrs) EXPECT_STREQ(Window().attribute(attr).value(), value) << attr;

    struct FontCase {
        int id, size;
        bool bold, underline;
    };
    const FontCase fonts[] = {{0, 14, false, false}, {1, 18, false, false}, {2, 16, false, false},
                              {3, 30, false, false}, {4, 16, false, true},  {5, 14, true, false},
                              {6, 20, false, false}, {100, 14, false, true}};
    for (const FontCase& f : fonts) {
        pugi::xml_node font = Window().find_child_by_attribute("Font", "id", std::to_string(f.id).c_str());
        ASSERT_TRUE(font) << "font " << f.id;
        EXPECT_STREQ(font.attribute("name").value(), "微软雅黑") << f.id;
        EXPECT_EQ(font.attribute("size").as_int(), f.size) << f.id;
        EXPECT_EQ(font.attribute("bold").as_bool(), f.bold) << f.id;
        EXPECT_EQ(font.attribute("underline").as_bool(), f.underline) << f.id;
        EXPECT_EQ(font.attribute("default").as_bool(), f.id == 0) << f.id;
    }
}

TEST_F(MainLayout, EveryControlTheCodeUsesExistsOnceWithItsClass) {
    // The names cached at start-up and those the dispatch, the rows' owner and the
    // companion download look up; each must be unique so a window-wide lookup is exact.
    const std::pair<const char*, const char*> controls[] = {
        {"Caption", "Label"}, {"btnMainMenu", "Button"}, {"minbtn", "Button"}, {"maxbtn", "Button"},
        {"restorebtn", "Button"}, {"closebtn", "Button"}, {"tab_switch", "TabLayout"},
        {"btnCAD2Other", "ButtonEx"}, {"btnCAD2Picture", "ButtonEx"}, {"btnPDF2CAD", "ButtonEx"},
        {"btnCAD2PDF", "ButtonEx"}, {"btnDWGDXF", "ButtonEx"}, {"btnCAD2DWF", "ButtonEx"},
        {"versionNumber", "Label"}, {"btnrelate", "Button"}, {"horprogress", "HorizontalLayout"},
        {"downprogress", "Progress"}, {"downProgressValue", "Label"},
        {"root_pdf2other", "VerticalLayout"}, {"btnBackHome", "Button"},
        {"opt_cad2version", "Option"}, {"opt_cad2pdf", "Option"}, {"opt_cad2pic", "Option"},
        {"opt_pdf2cad", "Option"}, {"opt_dwgdxf", "Option"}, {"opt_cad2dwf", "Option"},
        {"tab_CADMidViewer", "TabLayout"}, {"btn_addcadfile", "FadeButton"},
        {"list_cad2other", "List"}, {"list_pdf2cad", "List"}, {"list_cad2dwf", "List"},
        {"HorBottom", "HorizontalLayout"}, {"btn_addfile", "Button"}, {"btn_addpath", "Button"},
        {"btn_removeall", "Button"}, {"tab_outfileext_cad2other", "TabLayout"},
        {"comboCADVersion", "Combo"}, {"comboOutputQuality", "Combo"}, {"comboOutputType", "Combo"},
        {"HorMutilout", "HorizontalLayout"}, {"opt_Single", "Option"}, {"opt_Multi", "Option"},
        {"opt_OldDir", "Option"}, {"opt_CustomDir", "Option"}, {"outpath", "Text"},
        {"btn_selPath", "Button"}, {"verBtnConvert", "VerticalLayout"}, {"btn_conver", "Button"},
        {"gif_conver", "GifAnim"},
    };
    for (const auto& [name, cls] : controls) {
        const auto found = FindAllNamed(Window(), name);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_STREQ(found.front().name(), cls) << name;
    }
    // Names shared by two option pages, and the mode bar's indicators.
    const std::pair<const char*, size_t> shared[] = {
        {"opt_DWG", 2}, {"opt_DXF", 2}, {"comboPageSize", 2}, {"opt_Color", 2}, {"opt_Gray", 2},
        {"opt_bkColor", 2}, {"opt_bkGray", 2}, {"xxx", 6}};
    for (const auto& [name, count] : shared) EXPECT_EQ(FindAllNamed(Window(), name).size(), count) << name;
    for (pugi::xml_node filler : FindAllNamed(Window(), "btn_addpdffile")) EXPECT_STREQ(filler.name(), "FadeButton");
}

TEST_F(MainLayout, TextsTooltipsAndInitialVisibility) {
    struct Case {
        const char* name;
        const char* attr;
        const char* value;
    };
    const Case cases[] = {
        {"Caption", "text", "QuillonV2.0"}, {"Caption", "font", "6"},
        {"btnMainMenu", "text", "菜单"},
        {"minbtn", "tooltip", "最小化"}, {"maxbtn", "tooltip", "最大化"},
        {"restorebtn", "tooltip", "还原"}, {"restorebtn", "visible", "false"},
        {"closebtn", "tooltip", "关闭"},
        {"versionNumber", "text", "当前版本：1.0.60.424"},
        {"btnrelate", "text", "Penrill"}, {"btnrelate", "padding", "2,13,0,0"},
        {"horprogress", "visible", "false"},
        {"downprogress", "min", "0"}, {"downprogress", "max", "100"},
        {"downProgressValue", "text", "0%"},
        {"btnBackHome", "text", "返回"},
        {"btn_addfile", "text", "添加文件"}, {"btn_addpath", "text", "添加文件夹"},
        {"btn_removeall", "text", "清空列表"},
        {"opt_OldDir", "text", "原目录"}, {"opt_OldDir", "group", "PDFoutDir"}, {"opt_OldDir", "selected", "true"},
        {"opt_CustomDir", "text", "自定义"}, {"opt_CustomDir", "group", "PDFoutDir"},
        {"outpath", "width", "300"}, {"outpath", "height", "28"}, {"outpath", "visible", "false"},
        {"outpath", "tooltip", "输出文件所保存的路径"},
        {"btn_selPath", "text", "更改路径"}, {"btn_selPath", "visible", "false"},
        {"btn_selPath", "tooltip", "选择输出文件夹"},
        {"HorBottom", "height", "170"}, {"HorBottom", "inset", "20,0,20,0"},
        {"tab_outfileext_cad2other", "height", "65"},
        {"verBtnConvert", "width", "200"}, {"verBtnConvert", "inset", "0,60,0,0"},
        {"btn_conver", "text", "开始转换"}, {"btn_conver", "width", "200"}, {"btn_conver", "height", "60"},
        {"btn_conver", "font", "1"},
        {"gif_conver", "bkimage", "conver.gif"}, {"gif_conver", "width", "200"}, {"gif_conver", "height", "60"},
        {"gif_conver", "visible", "false"},
        {"HorMutilout", "visible", "false"},
        {"list_pdf2cad", "visible", "false"}, {"list_cad2dwf", "visible", "false"},
        {"btn_addcadfile", "normalimage", "file='cad2version.png' source='0,0,210,321' dest='385,25,595,346'"},
        {"btn_addcadfile", "hotimage", "file='cad2version.png' source='0,321,210,642' dest='385,25,595,346'"},
    };
    for (const Case& c : cases) {
        pugi::xml_node n = Named(c.name);
        ASSERT_TRUE(n) << c.name;
        EXPECT_EQ(EffectiveAttr(n, c.attr), c.value) << c.name << " " << c.attr;
    }
    EXPECT_FALSE(Hidden(Named("list_cad2other")));
    EXPECT_FALSE(Hidden(Named("btn_conver")));
}

TEST_F(MainLayout, TabLayoutsHoldTheirPagesInOrder) {
    const auto switchPages = Items(Named("tab_switch"));
    ASSERT_EQ(switchPages.size(), 2u);
    for (const char* home : {"btnCAD2Other", "btnCAD2Picture", "btnPDF2CAD", "btnCAD2PDF", "btnDWGDXF",
                             "btnCAD2DWF", "versionNumber", "btnrelate", "horprogress"})
        EXPECT_TRUE(FindNamed(switchPages[0], home)) << home << " not on the home page";
    EXPECT_STREQ(switchPages[1].attribute("name").value(), "root_pdf2other");
    EXPECT_EQ(EffectiveAttr(Named("tab_switch"), "selectedid"), "0");

    const auto midPages = Items(Named("tab_CADMidViewer"));
    ASSERT_EQ(midPages.size(), 2u);
    EXPECT_TRUE(FindNamed(midPages[0], "btn_addcadfile"));
    EXPECT_FALSE(FindNamed(midPages[0], "list_cad2other"));
    for (const char* list : {"list_cad2other", "list_pdf2cad", "list_cad2dwf"})
        EXPECT_TRUE(FindNamed(midPages[1], list)) << list;
    EXPECT_EQ(EffectiveAttr(Named("tab_CADMidViewer"), "selectedid"), "0");

    // The home tiles' sizes: 478 x 322 or 238 x 272.
    for (const char* tile : {"btnCAD2Other", "btnCAD2Picture", "btnPDF2CAD", "btnCAD2PDF", "btnDWGDXF", "btnCAD2DWF"}) {
        const std::string size = EffectiveAttr(Named(tile), "width") + "x" + EffectiveAttr(Named(tile), "height");
        EXPECT_TRUE(size == "478x322" || size == "238x272") << tile << " " << size;
    }
}

TEST_F(MainLayout, ModeOptionsAreOneGroupBoundToTheirPageWithAnIndicator) {
    const std::pair<const char*, const char*> modes[] = {
        {"opt_cad2version", "CAD版本转换"}, {"opt_cad2pdf", "CAD转PDF"},        {"opt_cad2pic", "CAD转图片"},
        {"opt_pdf2cad", "PDF转CAD"},       {"opt_dwgdxf", "  DWG DXF互转"}, {"opt_cad2dwf", "  CAD DWF互转"}};
    pugi::xml_node bar;
    for (int n = 0; n < 6; ++n) {
        const auto& [name, text] = modes[n];
        pugi::xml_node opt = Named(name);
        ASSERT_TRUE(opt) << name;
        EXPECT_EQ(EffectiveAttr(opt, "text"), text) << name;
        EXPECT_EQ(EffectiveAttr(opt, "group"), "pdf2other") << name;
        EXPECT_EQ(EffectiveAttr(opt, "bindtabname"), "tab_outfileext_cad2other") << name;
        EXPECT_EQ(EffectiveAttr(opt, "bindtabindex"), std::to_string(n)) << name;
        EXPECT_EQ(Selected(opt), n == 0) << name;

        pugi::xml_node head = opt.parent();
        EXPECT_STREQ(head.name(), "VerticalLayoutEx") << name;
        const auto children = Items(head);
        ASSERT_EQ(children.size(), 2u) << name << ": option above its indicator";
        EXPECT_EQ(children[0], opt);
        pugi::xml_node bar3 = children[1];
        EXPECT_STREQ(bar3.attribute("name").value(), "xxx");
        EXPECT_STREQ(bar3.name(), "Label");
        EXPECT_EQ(EffectiveAttr(bar3, "width"), "20");
        EXPECT_EQ(EffectiveAttr(bar3, "height"), "3");
        EXPECT_EQ(EffectiveAttr(bar3, "bkcolor"), "#FF347AEA");
        EXPECT_TRUE(Hidden(bar3));
        if (n == 0) bar = head.parent();
        EXPECT_EQ(head.parent(), bar) << name << " outside the mode bar";
    }
    EXPECT_EQ(EffectiveAttr(bar, "height"), "70");
    EXPECT_TRUE(FindNamed(bar, "btnBackHome"));
    EXPECT_TRUE(FindNamed(Named("root_pdf2other"), "opt_cad2version"));
}

TEST_F(MainLayout, OptionPagesHoldTheirOptionsGroupsAndDefaults) {
    struct Opt {
        const char* name;
        const char* text;
        const char* group;
        bool selected;
    };
    struct Page {
        std::vector<Opt> options;
        std::vector<const char*> combos;
        std::vector<const char*> labels;
    };
    const Page pages[] = {
        {{{"opt_DWG", "DWG", "CADVersion", true}, {"opt_DXF", "DXF", "CADVersion", false}},
         {"comboCADVersion"},
         {"输出格式：", "输出版本："}},
        {{{"opt_Color", "彩色", "CAD2PDF", true}, {"opt_Gray", "黑白", "CAD2PDF", false},
          {"opt_bkColor", "彩色", "CAD2PDFBkColor", true}, {"opt_bkGray", "黑白", "CAD2PDFBkColor", false}},
         {"comboPageSize", "comboOutputQuality"},
         {"页面大小：", "输出质量：", "输出色彩：", "背景颜色："}},
        {{{"opt_Color", "彩色", "CAD2PIC", true}, {"opt_Gray", "黑白", "CAD2PIC", false},
          {"opt_bkColor", "彩色", "CAD2PICBkColor", true}, {"opt_bkGray", "黑白", "CAD2PICBkColor", false}},
         {"comboPageSize", "comboOutputType"},
         {"输出格式："}},
        {{{"opt_DWG", "DWG", "PDF2CAD", false}, {"opt_DXF", "DXF", "PDF2CAD", true},
          {"opt_Single", "单个文件", "PDFoutFiles", true}, {"opt_Multi", "多个文件", "PDFoutFiles", false}},
         {},
         {"输出格式：", "输出文件："}},
        {{}, {}, {}},
        {{}, {}, {}},
    };
    const auto tabPages = Items(Named("tab_outfileext_cad2other"));
    ASSERT_EQ(tabPages.size(), 6u);
    for (size_t p = 0; p < 6; ++p) {
        const Page& page = pages[p];
        for (const Opt& o : page.options) {
            const auto found = FindAllNamed(tabPages[p], o.name);
            ASSERT_EQ(found.size(), 1u) << "page " << p << " " << o.name;
            EXPECT_STREQ(found[0].name(), "Option");
            EXPECT_EQ(EffectiveAttr(found[0], "text"), o.text) << p << " " << o.name;
            EXPECT_EQ(EffectiveAttr(found[0], "group"), o.group) << p << " " << o.name;
            EXPECT_EQ(Selected(found[0]), o.selected) << p << " " << o.name;
        }
        for (const char* combo : page.combos) EXPECT_TRUE(FindNamed(tabPages[p], combo)) << p << " " << combo;
        std::set<std::string> labels;
        for (auto label : tabPages[p].select_nodes(".//Label")) labels.insert(label.node().attribute("text").value());
        for (const char* label : page.labels) EXPECT_TRUE(labels.count(label)) << p << " " << label;
        if (page.options.empty()) {
            EXPECT_TRUE(Items(tabPages[p]).empty()) << "page " << p << " has no options";
        }
    }
    // The single/multiple row belongs to the PDF-to-CAD page.
    EXPECT_TRUE(FindNamed(tabPages[3], "HorMutilout"));
    EXPECT_TRUE(FindNamed(FindNamed(tabPages[3], "HorMutilout"), "opt_Multi"));
}

TEST_F(MainLayout, CombosListTheirItemsInOrderWithTheirDefault) {
    const std::vector<std::string> pageSizes = {
        "800 * 600",   "1024 * 768",  "1152 * 864",  "1280 * 720",  "1280 * 728",  "1280 * 800",
        "1280 * 960",  "1280 * 1024", "1366 * 768",  "1400 * 1050", "1440 * 900",  "1600 * 1200",
        "1680 * 1050", "1920 * 1080", "1920 * 1200", "1920 * 1440", "2048 * 1536", "2560 * 1600",
        "2560 * 1920", "4096 * 2160", "5120 * 2880", "7680 * 4320", "10240 * 4320"};
    std::vector<std::string> bigPageSizes = pageSizes;
    for (const char* s : {"20000 * 10000", "30000 * 15000", "40000 * 20000", "50000 * 25000", "60000 * 30000"})
        bigPageSizes.push_back(s);
    struct Case {
        int page;
        const char* name;
        std::vector<std::string> items;
        size_t defaultIndex;
    };
    const Case cases[] = {
        {0, "comboCADVersion",
         {"AutoCAD 2018", "AutoCAD 2013/2014/2015/2016/2017", "AutoCAD 2010/2011/2012", "AutoCAD 2007/2008/2009",
          "AutoCAD 2004/2005/2006", "AutoCAD 2000/2002", "AutoCAD 14", "AutoCAD 13", "AutoCAD 12"},
         0},
        {1, "comboPageSize", pageSizes, 0},
        {1, "comboOutputQuality",
         {"100DPI", "300DPI", "400DPI", "600DPI", "720DPI", "1200DPI", "2400DPI", "4800DPI"},
         3},
        {2, "comboPageSize", bigPageSizes, 0},
        {2, "comboOutputType", {"PNG", "JPG", "BMP", "TIFF", "WMF", "GIF", "SVG"}, 0},
    };
    const auto tabPages = Items(Named("tab_outfileext_cad2other"));
    ASSERT_EQ(tabPages.size(), 6u);
    for (const Case& c : cases) {
        pugi::xml_node combo = FindNamed(tabPages[c.page], c.name);
        ASSERT_TRUE(combo) << c.page << " " << c.name;
        std::vector<std::string> items;
        std::vector<size_t> selected;
        for (pugi::xml_node item : Items(combo)) {
            EXPECT_STREQ(item.name(), "ListLabelElement") << c.name;
            if (Selected(item)) selected.push_back(items.size());
            items.push_back(item.attribute("text").value());
        }
        EXPECT_EQ(items, c.items) << c.page << " " << c.name;
        EXPECT_EQ(selected, std::vector<size_t>{c.defaultIndex}) << c.page << " " << c.name;
    }
}

TEST_F(MainLayout, ListsShareTheHeaderColumnsAndRowStyle) {
    struct Column {
        const char* text;
        const char* width;  // "" = the remaining width
    };
    auto columns = [](const char* open) {
        return std::vector<Column>{{"编号", "50"},  {"文件名称", ""},  {"文件大小", "100"}, {"转换状态", "160"},
                                   {"打开文件", open}, {"打开文件夹", open}, {"预览", "60"},    {"删除", "50"},
                                   {"", "1"}};
    };
    const std::pair<const char*, std::vector<Column>> lists[] = {
        {"list_cad2other", columns("100")}, {"list_pdf2cad", columns("80")}, {"list_cad2dwf", columns("100")}};
    for (const auto& [name, expected] : lists) {
        pugi::xml_node list = Named(name);
        ASSERT_TRUE(list) << name;
        const std::pair<const char*, const char*> style[] = {
            {"itemhotbkcolor", "#FFCDE9FF"}, {"itemselectedbkcolor", "#FFEEEEEE"},
            {"itemlinecolor", "#FFE8E8E8"}, {"scrollstepsize", "100"}, {"vscrollbar", "true"}};
        for (const auto& [attr, value] : style) EXPECT_EQ(EffectiveAttr(list, attr), value) << name << " " << attr;
        pugi::xml_node header = list.child("ListHeader");
        ASSERT_TRUE(header) << name;
        EXPECT_EQ(EffectiveAttr(header, "height"), "48") << name;
        const auto items = Items(header);
        ASSERT_EQ(items.size(), expected.size()) << name;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_STREQ(items[i].name(), "ListHeaderItem");
            EXPECT_EQ(EffectiveAttr(items[i], "text"), expected[i].text) << name << " column " << i;
            EXPECT_EQ(EffectiveAttr(items[i], "width"), expected[i].width) << name << " column " << i;
        }
    }
}

}  // namespace
