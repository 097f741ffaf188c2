#include "dwf/PackageWriter.h"
#include "archive/ZipWriter.h"

#include <cstdio>
#include <pugixml.hpp>
#include <sstream>

namespace dwf {
namespace {

// Identifiers the package format fixes for ePlot sheets.
constexpr const char* kVersionHeader = "(DWF V06.00)";
constexpr const char* kEPlotInterfaceId = "715941D4-1AC2-4545-8185-BC40E053B551";
constexpr const char* kEPlotInterfaceHref = "http://www.autodesk.com/viewers";
constexpr const char* kEPlotSectionType = "com.autodesk.dwf.ePlot";
constexpr const char* kW2dRole = "2d streaming graphics";
constexpr const char* kW2dMime = "application/x-w2d";
constexpr const char* kDescriptorRole = "descriptor";
constexpr const char* kThumbnailRole = "thumbnail";

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v == 0 ? 0.0 : v);
    return buf;
}

template <std::size_t N> std::string Numbers(const std::array<double, N>& v) {
    std::string s;
    for (double x : v)
        s += (s.empty() ? "" : " ") + Number(x);
    return s;
}

// Object ids unique within the package and stable for the same input.
std::string ObjectId(const PackageInfo& info, std::size_t sheet, char part) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
    for (char c : info.sourceFile)
        mix(c);
    for (int i = 0; i < 8; ++i)
        mix((std::uint64_t(info.written) >> (8 * i)) & 0xFF);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx%04zx%c", (unsigned long long)h, sheet, part);
    return buf;
}

std::string ToString(const pugi::xml_document& doc) {
    std::ostringstream s;
    doc.save(s, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + s.str();
}

struct SheetNames {
    std::string section, w2d, descriptor, thumbnail, w2dId, thumbnailId;
};

SheetNames NamesOf(const PackageInfo& info, std::size_t i) {
    SheetNames n;
    n.section = std::string(kEPlotSectionType) + "_" + ObjectId(info, i, 's');
    n.w2dId = ObjectId(info, i, 'g');
    n.thumbnailId = ObjectId(info, i, 't');
    n.w2d = n.section + "/" + n.w2dId + ".w2d";
    n.descriptor = n.section + "/descriptor.xml";
    n.thumbnail = n.section + "/" + n.thumbnailId + ".png";
    return n;
}

std::string Descriptor(const SheetPart& s, const SheetNames& n, std::size_t order,
                       const PackageInfo& info) {
    pugi::xml_document doc;
    pugi::xml_node page = doc.append_child("ePlot:Page");
    page.append_attribute("xmlns:ePlot") = "DWF-ePlot:1.2";
    page.append_attribute("version") = "1.2";
    page.append_attribute("name") = s.title.c_str();
    page.append_attribute("plotOrder") = std::to_string(order).c_str();
    pugi::xml_node props = page.append_child("ePlot:Properties");
    auto property = [&](const char* name, const std::string& value) {
        pugi::xml_node p = props.append_child("ePlot:Property");
        p.append_attribute("name") = name;
        p.append_attribute("value") = value.c_str();
        p.append_attribute("category") = "Sheet";
    };
    property("Orientation", s.paperWidth >= s.paperHeight ? "landscape" : "portrait");
    property("DrawingUnits", s.drawingUnits);
    property("DrawingToPaper", Numbers(s.drawingToPaper));
    pugi::xml_node paper = page.append_child("ePlot:Paper");
    paper.append_attribute("units") = s.paperUnits.c_str();
    paper.append_attribute("width") = Number(s.paperWidth).c_str();
    paper.append_attribute("height") = Number(s.paperHeight).c_str();
    paper.append_attribute("color") = "255 255 255";
    const std::string clip = "0 0 " + Number(s.paperWidth) + " " + Number(s.paperHeight);
    paper.append_attribute("clip") = clip.c_str();
    pugi::xml_node res = page.append_child("ePlot:Resources");
    pugi::xml_node g = res.append_child("ePlot:GraphicResource");
    g.append_attribute("role") = kW2dRole;
    g.append_attribute("mime") = kW2dMime;
    g.append_attribute("href") = n.w2d.c_str();
    g.append_attribute("title") = s.title.c_str();
    g.append_attribute("objectId") = n.w2dId.c_str();
    g.append_attribute("size") = std::to_string(s.w2d.size()).c_str();
    g.append_attribute("author") = info.creator.c_str();
    g.append_attribute("transform") = Numbers(s.logicalToPaper).c_str();
    g.append_attribute("extents") = Numbers(s.extents).c_str();
    g.append_attribute("clip") = clip.c_str();
    if (!s.thumbnailPng.empty()) {
        pugi::xml_node t = res.append_child("ePlot:ImageResource");
        t.append_attribute("role") = kThumbnailRole;
        t.append_attribute("mime") = "image/png";
        t.append_attribute("href") = n.thumbnail.c_str();
        t.append_attribute("title") = (s.title + " thumbnail").c_str();
        t.append_attribute("objectId") = n.thumbnailId.c_str();
        t.append_attribute("parentObjectId") = n.w2dId.c_str();
        t.append_attribute("size") = std::to_string(s.thumbnailPng.size()).c_str();
        const std::string ext =
            "0 0 " + std::to_string(s.thumbnailWidth) + " " + std::to_string(s.thumbnailHeight);
        t.append_attribute("extents") = ext.c_str();
        t.append_attribute("transform") = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
        t.append_attribute("colorDepth") = "24";
    }
    return ToString(doc);
}

std::string Manifest(const std::vector<SheetPart>& sheets, const PackageInfo& info) {
    pugi::xml_document doc;
    pugi::xml_node m = doc.append_child("dwf:Manifest");
    m.append_attribute("xmlns:dwf") = "DWF-Manifest:6.0";
    m.append_attribute("version") = "6.0";
    m.append_attribute("objectId") = ObjectId(info, 0xFFFF, 'm').c_str();
    pugi::xml_node iface = m.append_child("dwf:Interfaces").append_child("dwf:Interface");
    iface.append_attribute("name") = "ePlot";
    iface.append_attribute("href") = kEPlotInterfaceHref;
    iface.append_attribute("objectId") = kEPlotInterfaceId;
    pugi::xml_node props = m.append_child("dwf:Properties");
    auto property = [&](const char* name, const std::string& value) {
        pugi::xml_node p = props.append_child("dwf:Property");
        p.append_attribute("name") = name;
        p.append_attribute("value") = value.c_str();
    };
    property("Creator", info.creator);
    property("SourceFilename", info.sourceFile);
    pugi::xml_node sections = m.append_child("dwf:Sections");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const SheetNames n = NamesOf(info, i);
        pugi::xml_node sec = sections.append_child("dwf:Section");
        sec.append_attribute("type") = kEPlotSectionType;
        sec.append_attribute("name") = n.section.c_str();
        sec.append_attribute("title") = sheets[i].title.c_str();
        pugi::xml_node src = sec.append_child("dwf:Source");
        src.append_attribute("provider") = info.creator.c_str();
        src.append_attribute("href") = info.sourceFile.c_str();
        pugi::xml_node toc = sec.append_child("dwf:Toc");
        auto resource = [&](const char* role, const char* mime, const std::string& href) {
            pugi::xml_node r = toc.append_child("dwf:Resource");
            r.append_attribute("role") = role;
            r.append_attribute("mime") = mime;
            r.append_attribute("href") = href.c_str();
        };
        resource(kDescriptorRole, "text/xml", n.descriptor);
        resource(kW2dRole, kW2dMime, n.w2d);
        if (!sheets[i].thumbnailPng.empty())
            resource(kThumbnailRole, "image/png", n.thumbnail);
    }
    return ToString(doc);
}
} // namespace

bool WritePackage(const std::vector<SheetPart>& sheets, const PackageInfo& info,
                  std::vector<std::uint8_t>& out, std::string& error) {
    if (sheets.empty()) {
        error = "a package needs at least one sheet";
        return false;
    }
    archive::ZipWriter zip(kVersionHeader, info.written);
    // The reader finds its way by the manifest: it goes first.
    bool ok = zip.Add("manifest.xml", Manifest(sheets, info));
    // Marks the package as ePlot for readers that look before they parse.
    ok = ok && zip.Add(std::string(kEPlotInterfaceId) + ".TYPEINFO", std::string_view(),
                       archive::ZipWriter::Method::Stored);
    for (std::size_t i = 0; ok && i < sheets.size(); ++i) {
        const SheetNames n = NamesOf(info, i);
        ok = zip.Add(n.descriptor, Descriptor(sheets[i], n, i + 1, info)) &&
             zip.Add(n.w2d, sheets[i].w2d) &&
             (sheets[i].thumbnailPng.empty() ||
              zip.Add(n.thumbnail, sheets[i].thumbnailPng, archive::ZipWriter::Method::Stored));
    }
    if (!ok) {
        error = "the drawing's sheets are too large for one DWF package (4 GB)";
        return false;
    }
    out = zip.Finish();
    return true;
}

} // namespace dwf
