// The row template, the about and preview windows, the main menu and the message box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinArchive.h"

using skintest::EffectiveAttr;
using skintest::FindNamed;
using skintest::SkinArchive;

namespace {

struct AttrCase {
    const char* name;
    const char* attr;
    const char* value;
};

std::vector<pugi::xml_node> Elements(pugi::xml_node node) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element) out.push_back(c);
    return out;
}

void ExpectAttrs(pugi::xml_node root, const std::vector<AttrCase>& cases, const char* layout) {
    for (const AttrCase& c : cases) {
        pugi::xml_node n = FindNamed(root, c.name);
        ASSERT_TRUE(n) << layout << ": " << c.name;
        EXPECT_EQ(EffectiveAttr(n, c.attr), c.value) << layout << ": " << c.name << " " << c.attr;
    }
}

TEST(RowLayout, EightCellsInColumnOrderWithTheRowControls) {
    pugi::xml_document doc;
    ASSERT_TRUE(SkinArchive::Built().Parse("listitem.xml", doc));
    pugi::xml_node row = doc.child("ListContainerElement");
    ASSERT_TRUE(row);
    EXPECT_STREQ(row.attribute("height").value(), "48");
    const auto cells = Elements(row);
    ASSERT_EQ(cells.size(), 8u);

    // Cells 1-3 are the labels themselves.
    const char* labels[] = {"id", "filename", "filesize"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(cells[i].name(), "Label");
        EXPECT_STREQ(cells[i].attribute("name").value(), labels[i]);
        EXPECT_STREQ(cells[i].attribute("align").value(), "center") << labels[i];
        EXPECT_STREQ(cells[i].attribute("textcolor").value(), "#FF333333") << labels[i];
    }
    EXPECT_STREQ(cells[1].attribute("endellipsis").value(), "true");

    // Cell 4: spacer, bar, percentage, centred vertically, 3 px apart; the percentage's
    // label is wide enough for the warning mark of a row that lost content.
    const auto state = Elements(cells[3]);
    EXPECT_STREQ(cells[3].name(), "HorizontalLayout");
    EXPECT_STREQ(cells[3].attribute("childvalign").value(), "vcenter");
    EXPECT_STREQ(cells[3].attribute("childpadding").value(), "3");
    ASSERT_EQ(state.size(), 3u);
    EXPECT_STREQ(state[0].name(), "Label");
    EXPECT_STREQ(state[0].attribute("name").value(), "");
    EXPECT_STREQ(state[1].attribute("name").value(), "progress");
    EXPECT_STREQ(state[2].attribute("name").value(), "ProgressValue");

    // Cells 5-8: a button between two unnamed spacers.
    const char* buttons[] = {"btn_openfile", "btn_openpath", "btn_PreView", "btn_Removefile"};
    for (int i = 0; i < 4; ++i) {
        const auto parts = Elements(cells[4 + i]);
        ASSERT_EQ(parts.size(), 3u) << buttons[i];
        EXPECT_STREQ(parts[0].name(), "Label");
        EXPECT_STREQ(parts[2].name(), "Label");
        EXPECT_STREQ(parts[0].attribute("name").value(), "");
        EXPECT_STREQ(parts[2].attribute("name").value(), "");
        EXPECT_STREQ(parts[1].name(), "Button");
        EXPECT_STREQ(parts[1].attribute("name").value(), buttons[i]);
    }

    ExpectAttrs(row,
                {{"progress", "width", "100"}, {"progress", "height", "6"}, {"progress", "min", "0"},
                 {"progress", "max", "100"}, {"progress", "value", "0"}, {"progress", "bkcolor", "#FFD7D7D7"},
                 {"progress", "forecolor", "#FF347AEB"}, {"progress", "borderround", "3,3"},
                 {"ProgressValue", "width", "54"}, {"ProgressValue", "height", "20"},
                 {"ProgressValue", "text", "0%"}, {"ProgressValue", "textcolor", "#FF333333"},
                 {"btn_openfile", "text", "打开文件"}, {"btn_openfile", "width", "60"},
                 {"btn_openfile", "height", "20"}, {"btn_openfile", "font", "100"},
                 {"btn_openfile", "textcolor", "#FF333333"}, {"btn_openfile", "hottextcolor", "#FF347AEB"},
                 {"btn_openfile", "pushedtextcolor", "#FF347AEB"},
                 {"btn_openpath", "tooltip", "打开目录"}, {"btn_openpath", "width", "20"},
                 {"btn_openpath", "height", "19"},
                 {"btn_PreView", "tooltip", "预览"}, {"btn_PreView", "width", "24"}, {"btn_PreView", "height", "16"},
                 {"btn_Removefile", "tooltip", "移除"}, {"btn_Removefile", "width", "12"},
                 {"btn_Removefile", "height", "12"}},
                "listitem.xml");
    // The three image buttons cut normal, hot and pushed out of their strips.
    const std::pair<const char*, const char*> strips[] = {{"btn_openpath", "common_icon_open.png"},
                                                          {"btn_PreView", "common_icon_preview.png"},
                                                          {"btn_Removefile", "common_icon_delete.png"}};
    for (const auto& [name, file] : strips)
        for (const char* state : {"normalimage", "hotimage", "pushedimage"})
            EXPECT_EQ(skintest::ImageFileOf(EffectiveAttr(FindNamed(row, name), state)), std::string(file))
                << name << " " << state;
}

TEST(AboutLayout, LogoNameVersionAndClose) {
    pugi::xml_document doc;
    ASSERT_TRUE(SkinArchive::Built().Parse("about.xml", doc));
    pugi::xml_node window = doc.child("Window");
    EXPECT_STREQ(window.attribute("size").value(), "380,260");
    EXPECT_STREQ(window.attribute("caption").value(), "0,0,0,120");
    EXPECT_STREQ(window.attribute("showshadow").value(), "true");
    ExpectAttrs(window, {{"closebtn", "tooltip", "关闭"}, {"closebtn", "width", "14"}, {"closebtn", "height", "14"}},
                "about.xml");
    EXPECT_TRUE(window.select_node(".//*[@bkimage='logo80.png' and @width='80' and @height='80']"));
    EXPECT_TRUE(window.select_node(".//*[@text='Quillon' and @textcolor='#FF1A1A1A']"));
    EXPECT_TRUE(window.select_node(".//*[@text='版本号：2.0.0.1' and @textcolor='#FF999999']"));
    EXPECT_EQ(window.select_nodes(".//Text[@text='' and @visible='false']").size(), 2u);
}

TEST(PreviewLayout, CaptionCloseSeparatorAndWaitingAnimation) {
    pugi::xml_document doc;
    ASSERT_TRUE(SkinArchive::Built().Parse("PreView.xml", doc));
    pugi::xml_node window = doc.child("Window");
    const std::pair<const char*, const char*> attrs[] = {{"size", "720,530"}, {"mininfo", "720,530"},
                                                         {"caption", "0,0,0,30"}, {"bkcolor", "#FFFFFFFF"},
                                                         {"bordercolor", "#FFDCDCDC"}, {"bordersize", "1"}};
    for (const auto& [attr, value] : attrs) EXPECT_STREQ(window.attribute(attr).value(), value) << attr;
    ExpectAttrs(window, {{"closebtn", "pos", "689,4,715,26"}, {"closebtn", "float", "true"},
                         {"closebtn", "tooltip", "退出"}},
                "PreView.xml");
    EXPECT_EQ(skintest::ImageFileOf(EffectiveAttr(FindNamed(window, "closebtn"), "normalimage")),
              std::string("close.png"));
    EXPECT_TRUE(window.select_node(".//*[@pos='1,29,719,30' and @bkcolor='#FFDCDCDC']"));
    EXPECT_TRUE(window.select_node(".//GifAnim[@bkimage='PreView.gif' and @pos='260,150,460,350']"));
}

TEST(MenuLayout, HasTheAboutItem) {
    pugi::xml_document doc;
    ASSERT_TRUE(SkinArchive::Built().Parse("menu.xml", doc));
    pugi::xml_node item = FindNamed(doc, "menu_about");
    ASSERT_TRUE(item);
    EXPECT_STREQ(item.name(), "MenuElement");
    EXPECT_STREQ(item.attribute("text").value(), "关于软件");
}

TEST(MessageBoxLayout, TextAndTheTwoAnswers) {
    pugi::xml_document doc;
    ASSERT_TRUE(SkinArchive::Built().Parse("msgbox.xml", doc));
    ExpectAttrs(doc, {{"btn_ok", "text", "确定"}, {"btn_cancel", "text", "取消"}}, "msgbox.xml");
    EXPECT_TRUE(FindNamed(doc, "msg_text"));
    EXPECT_TRUE(FindNamed(doc, "closebtn"));
}

}  // namespace
