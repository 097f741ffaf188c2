// The program's own skin (skin/layouts) built by this layer: the names, pages,
// groups, bindings and combo defaults the window code relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "ui/Builder.h"
#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/HeadlessHost.h"
#include "ui/List.h"
#include "ui/SkinArchive.h"
#include "ui/Window.h"

namespace {

const std::string kLayouts = std::string(QUILLON_SOURCE_DIR) + "/skin/layouts";

class SkinWnd : public ui::Window {
public:
    std::string GetWindowClassName() const override { return "QuillonWnd"; }
    std::string GetSkinFile() override { return "main.xml"; }
    std::unique_ptr<ui::Control> CreateControl(std::string_view cls) override {
        if (cls == "ButtonEx") return std::make_unique<ui::Button>();
        if (cls == "VerticalLayoutEx") return std::make_unique<ui::VerticalLayout>();
        return nullptr;
    }
};

class RealSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kLayouts + "/main.xml")) GTEST_SKIP() << "no skin layouts in " << kLayouts;
        ui::Host::Install(std::make_unique<ui::HeadlessHost>());
        std::map<std::string, std::vector<std::uint8_t>> entries;
        for (auto& e : std::filesystem::directory_iterator(kLayouts)) {
            std::ifstream f(e.path(), std::ios::binary);
            entries[e.path().filename().string()] = {std::istreambuf_iterator<char>(f), {}};
        }
        auto zip = ui::SkinArchive::Pack(entries);
        ui::SkinArchive::SetResourceZip(zip.data(), zip.size());
        ASSERT_TRUE(wnd.Create(nullptr, "Quillon", 0, ui::kExStyleAcceptFiles, 0, 0, 900, 590));
    }
    ui::Option* Opt(ui::Control* in, const char* name) {
        ui::Control* c = in->FindSubControl(name);
        return c ? static_cast<ui::Option*>(c->GetInterface("Option")) : nullptr;
    }
    SkinWnd wnd;
};

TEST_F(RealSkinTest, EveryNameTheWindowCachesExists) {
    for (const char* n : {"versionNumber", "tab_switch", "tab_outfileext_cad2other", "HorBottom", "verBtnConvert",
                          "btn_addcadfile", "tab_CADMidViewer", "list_cad2other", "list_pdf2cad", "list_cad2dwf",
                          "outpath", "btn_selPath", "gif_conver", "btn_conver", "opt_cad2version", "opt_cad2pdf",
                          "opt_cad2pic", "opt_pdf2cad", "opt_dwgdxf", "opt_cad2dwf", "opt_Single", "opt_Multi",
                          "HorMutilout", "opt_DXF", "btnMainMenu", "minbtn", "maxbtn", "restorebtn", "closebtn",
                          "btnCAD2Other", "btnCAD2Picture", "btnPDF2CAD", "btnCAD2PDF", "btnDWGDXF", "btnCAD2DWF",
                          "btnrelate", "horprogress", "downprogress", "downProgressValue", "btnBackHome",
                          "btn_addfile", "btn_addpath", "btn_removeall", "opt_OldDir", "opt_CustomDir"})
        EXPECT_NE(wnd.FindControl(n), nullptr) << n;
    EXPECT_EQ(wnd.GetWindowRect().Width(), 1024);
    EXPECT_EQ(wnd.GetPaintManager().SkinInfo().caption.bottom, 100);
}

TEST_F(RealSkinTest, ModeOptionsSelectTheirPages) {
    auto* tab = static_cast<ui::TabLayout*>(wnd.FindControl("tab_outfileext_cad2other")->GetInterface("TabLayout"));
    ASSERT_EQ(tab->GetCount(), 6);
    EXPECT_TRUE(Opt(wnd.GetPaintManager().GetRoot(), "opt_cad2version")->IsSelected());
    const char* modes[] = {"opt_cad2version", "opt_cad2pdf", "opt_cad2pic", "opt_pdf2cad", "opt_dwgdxf", "opt_cad2dwf"};
    for (int i : {2, 5, 3, 0, 1, 4}) {
        Opt(wnd.GetPaintManager().GetRoot(), modes[i])->Selected(true);
        EXPECT_EQ(tab->GetCurSel(), i) << modes[i];
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(Opt(wnd.GetPaintManager().GetRoot(), modes[j])->IsSelected(), i == j) << modes[j];
    }
}

TEST_F(RealSkinTest, PagesCarryTheirOptionsAndCombos) {
    auto* tab = static_cast<ui::TabLayout*>(wnd.FindControl("tab_outfileext_cad2other")->GetInterface("TabLayout"));
    auto combo = [&](int page, const char* name) {
        ui::Control* c = tab->GetItemAt(page)->FindSubControl(name);
        return c ? static_cast<ui::Combo*>(c->GetInterface("Combo")) : nullptr;
    };
    struct Case {
        int page;
        const char* name;
        int count;
        int cursel;
    } cases[] = {{0, "comboCADVersion", 9, 0}, {1, "comboPageSize", 23, 0}, {1, "comboOutputQuality", 8, 3},
                 {2, "comboPageSize", 28, 0}, {2, "comboOutputType", 7, 0}};
    for (auto& c : cases) {
        ui::Combo* cb = combo(c.page, c.name);
        ASSERT_NE(cb, nullptr) << c.name << " on page " << c.page;
        EXPECT_EQ(cb->GetCount(), c.count) << c.name;
        EXPECT_EQ(cb->GetCurSel(), c.cursel) << c.name;
    }
    EXPECT_EQ(combo(1, "comboOutputQuality")->GetText(), "600DPI");
    ui::Control* page0 = tab->GetItemAt(0);
    ui::Control* page3 = tab->GetItemAt(3);
    EXPECT_TRUE(Opt(page0, "opt_DWG")->IsSelected());
    EXPECT_FALSE(Opt(page0, "opt_DXF")->IsSelected());
    EXPECT_FALSE(Opt(page3, "opt_DWG")->IsSelected());
    EXPECT_TRUE(Opt(page3, "opt_DXF")->IsSelected());
    for (int p : {1, 2}) {
        EXPECT_TRUE(Opt(tab->GetItemAt(p), "opt_Color")->IsSelected());
        EXPECT_TRUE(Opt(tab->GetItemAt(p), "opt_bkColor")->IsSelected());
        EXPECT_NE(Opt(tab->GetItemAt(p), "opt_Gray")->GetGroup(), Opt(tab->GetItemAt(p), "opt_bkGray")->GetGroup());
    }
    // Same group names on pages 1 and 2 would couple the pages: they differ.
    EXPECT_NE(Opt(tab->GetItemAt(1), "opt_Gray")->GetGroup(), Opt(tab->GetItemAt(2), "opt_Gray")->GetGroup());
    EXPECT_TRUE(Opt(wnd.GetPaintManager().GetRoot(), "opt_OldDir")->IsSelected());
}

TEST_F(RealSkinTest, ListsHaveTheHeaderAndRowsFromListItem) {
    for (const char* n : {"list_cad2other", "list_pdf2cad", "list_cad2dwf"}) {
        auto* list = static_cast<ui::List*>(wnd.FindControl(n)->GetInterface("List"));
        ASSERT_NE(list, nullptr) << n;
        ASSERT_NE(list->GetHeader(), nullptr) << n;
        EXPECT_EQ(list->GetHeader()->GetCount(), 9) << n;
        EXPECT_EQ(list->GetAttribute("itemhotbkcolor"), "#FFCDE9FF");
        EXPECT_EQ(list->GetAttribute("scrollstepsize"), "100");
    }
    ui::DialogBuilder b;
    auto row = b.Create("listitem.xml", wnd.GetPaintManager());
    ASSERT_NE(row, nullptr) << b.GetError();
    EXPECT_EQ(row->GetClass(), "ListContainerElementUI");
    for (const char* n : {"id", "filename", "filesize", "progress", "ProgressValue", "btn_openfile", "btn_openpath",
                          "btn_PreView", "btn_Removefile"})
        EXPECT_NE(row->FindSubControl(n), nullptr) << n;
}

}  // namespace
