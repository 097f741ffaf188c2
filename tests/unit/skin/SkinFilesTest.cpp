// The archive as a whole: every layout well-formed, every picture a layout names present
// and large enough for the part it cuts out, and the pictures with fixed sizes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "SkinArchive.h"

using skintest::SkinArchive;

namespace {

const char* const kLayouts[] = {"main.xml", "listitem.xml", "about.xml",
                                "PreView.xml", "menu.xml", "msgbox.xml"};

// Calls f(attribute name, value, element) for every attribute of the layout, including
// those that <Default> elements hand to a class.
template <class F>
void ForEachAttribute(pugi::xml_node node, F&& f) {
    if (std::string(node.name()) == "Default") {
        for (const auto& [name, value] : skintest::DefaultAttributes(node)) f(name, value, node);
        return;
    }
    for (pugi::xml_attribute a : node.attributes()) f(std::string(a.name()), std::string(a.value()), node);
    for (pugi::xml_node child : node.children()) ForEachAttribute(child, f);
}

}  // namespace

TEST(SkinFiles, EveryLayoutIsWellFormed) {
    const SkinArchive& skin = SkinArchive::Built();
    ASSERT_FALSE(skin.Empty()) << "cannot read " << QUILLON_SKIN_ZIP;
    for (const char* layout : kLayouts) {
        pugi::xml_document doc;
        const auto result = skin.Parse(layout, doc);
        EXPECT_TRUE(result) << layout << ": " << result.description();
    }
}

TEST(SkinFiles, EveryNamedPictureIsPresentAndCoversItsSourceRect) {
    const SkinArchive& skin = SkinArchive::Built();
    ASSERT_FALSE(skin.Empty());
    int references = 0;
    for (const char* layout : kLayouts) {
        pugi::xml_document doc;
        ASSERT_TRUE(skin.Parse(layout, doc)) << layout;
        ForEachAttribute(doc.root(), [&](const std::string& attr, const std::string& value, pugi::xml_node el) {
            const auto file = skintest::ImageFileOf(value);
            if (!file) return;
            ++references;
            const std::string where = std::string(layout) + " <" + el.name() + " name=\"" +
                                      el.attribute("name").value() + "\"> " + attr;
            const std::string* bytes = skin.File(*file);
            ASSERT_NE(bytes, nullptr) << where << " names " << *file << ", not in the archive";
            const auto info = skintest::ReadPictureInfo(*bytes);
            ASSERT_TRUE(info) << *file << " is neither PNG nor GIF";
            if (const auto src = skintest::ImageSourceOf(value)) {
                const auto& r = *src;
                EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] < r[2] && r[1] < r[3] && r[2] <= info->width &&
                            r[3] <= info->height)
                    << where << ": source " << r[0] << "," << r[1] << "," << r[2] << "," << r[3] << " outside "
                    << *file << " (" << info->width << "x" << info->height << ")";
            }
        });
    }
    EXPECT_GT(references, 50);  // the scan saw the layouts' pictures at all
}

TEST(SkinFiles, EveryFileIsALayoutOrNamedByOneOrByTheWindowCode) {
    const SkinArchive& skin = SkinArchive::Built();
    ASSERT_FALSE(skin.Empty());
    // The window code applies the empty-list pictures itself, one per mode, and the
    // warning mark of a row that lost content.
    std::set<std::string> used = {"cad2version.png", "cad2pdf.png", "cad2picture.png",
                                  "Pdf2cad.png",     "dwf2dxf.png", "cad2dwf.png",
                                  "common/row_warning.png"};
    for (const char* layout : kLayouts) {
        used.insert(layout);
        pugi::xml_document doc;
        ASSERT_TRUE(skin.Parse(layout, doc)) << layout;
        ForEachAttribute(doc.root(), [&](const std::string&, const std::string& value, pugi::xml_node) {
            if (const auto file = skintest::ImageFileOf(value)) used.insert(*file);
        });
    }
    for (const std::string& name : skin.Names()) EXPECT_TRUE(used.count(name)) << name << " is never used";
}

TEST(SkinFiles, PicturesHaveTheirFixedSizes) {
    struct Case {
        const char* file;
        int width, height;
        bool animated;
    };
    const Case cases[] = {
        // empty-list pictures: upper half normal, lower half hot
        {"cad2version.png", 210, 642, false},
        {"cad2pdf.png", 210, 642, false},
        {"cad2picture.png", 210, 642, false},
        {"Pdf2cad.png", 210, 642, false},
        {"dwf2dxf.png", 210, 642, false},
        {"cad2dwf.png", 210, 642, false},
        // row buttons: normal, hot, pushed stacked
        {"common_icon_open.png", 20, 57, false},
        {"common_icon_preview.png", 24, 48, false},
        {"common_icon_delete.png", 12, 36, false},
        {"logo80.png", 80, 80, false},
        {"conver.gif", 200, 60, true},
        {"PreView.gif", 200, 200, true},
    };
    const SkinArchive& skin = SkinArchive::Built();
    for (const Case& c : cases) {
        const std::string* bytes = skin.File(c.file);
        ASSERT_NE(bytes, nullptr) << c.file;
        const auto info = skintest::ReadPictureInfo(*bytes);
        ASSERT_TRUE(info) << c.file;
        EXPECT_EQ(info->width, c.width) << c.file;
        EXPECT_EQ(info->height, c.height) << c.file;
        if (c.animated) {
            EXPECT_GE(info->frames, 8) << c.file << " should be a real animation";
        }
    }
}

TEST(SkinFiles, ApplicationIconIsA256PixelPng) {
    std::ifstream in(QUILLON_APP_ICON_PNG, std::ios::binary);
    ASSERT_TRUE(in) << QUILLON_APP_ICON_PNG;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto info = skintest::ReadPictureInfo(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 256);
    EXPECT_EQ(info->height, 256);
}
