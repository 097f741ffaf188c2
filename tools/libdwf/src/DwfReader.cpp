#include "dwf/DwfReader.h"
#include "archive/ZipReader.h"
#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

namespace dwf {
namespace {

constexpr std::string_view ePlotType = "com.autodesk.dwf.ePlot";
constexpr std::string_view eModelType = "com.autodesk.dwf.eModel";

// "(DWF Vmm.nn)" -> mm * 100 + nn; -1 when the bytes do not start so.
int HeaderVersion(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 6) != "(DWF V" || b[8] != '.' || b[11] != ')')
        return -1;
    int major = 0, minor = 0;
    auto digits = [](std::string_view s, int& v) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return r.ec == std::errc{} && r.ptr == s.data() + s.size();
    };
    if (!digits(b.substr(6, 2), major) || !digits(b.substr(9, 2), minor))
        return -1;
    return major * 100 + minor;
}

// Element and attribute names without their namespace prefix.
std::string_view LocalName(const char* n) {
    std::string_view s(n);
    auto colon = s.find(':');
    return colon == std::string_view::npos ? s : s.substr(colon + 1);
}
pugi::xml_node Child(pugi::xml_node n, std::string_view name) {
    for (pugi::xml_node c : n.children())
        if (LocalName(c.name()) == name)
            return c;
    return {};
}
// In document order, without recursion: a hostile file may nest deeply.
std::vector<pugi::xml_node> Descendants(pugi::xml_node n, std::string_view name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c;) {
        if (LocalName(c.name()) == name)
            out.push_back(c);
        if (c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c && c != n && !c.next_sibling())
            c = c.parent();
        if (!c || c == n)
            break;
        c = c.next_sibling();
    }
    return out;
}
std::string Attr(pugi::xml_node n, std::string_view name) {
    for (pugi::xml_attribute a : n.attributes())
        if (LocalName(a.name()) == name)
            return a.value();
    return {};
}
std::vector<double> Numbers(const std::string& s) {
    std::vector<double> v;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    for (double d; in >> d;)
        v.push_back(d);
    return v;
}

struct Resource {
    std::string role, mime, href, title;
    std::vector<double> transform, extents;
};
Resource ReadResource(pugi::xml_node n) {
    return {Attr(n, "role"),
            Attr(n, "mime"),
            Attr(n, "href"),
            Attr(n, "title"),
            Numbers(Attr(n, "transform")),
            Numbers(Attr(n, "extents"))};
}

// The archive and what may still be inflated out of it: a manifest may name
// one large entry many times, so the whole package has a bound, not only each entry.
struct Archive {
    static constexpr std::uint64_t MaxBytes = 1ull << 30;
    const archive::ZipReader& zip;
    std::uint64_t left = MaxBytes;

    bool Read(const std::string& name, std::string& out, std::string& error) {
        const archive::ZipEntry* e = zip.Find(name);
        if (!e) {
            error = "damaged DWF package: " + name + " is listed but not in the archive";
            return false;
        }
        if (e->size > left) {
            error =
                "the DWF package inflates to more than " + std::to_string(MaxBytes >> 20) + " MiB";
            return false;
        }
        if (!zip.Read(*e, out, error, left)) {
            error = "damaged DWF package: " + error;
            return false;
        }
        left -= out.size();
        return true;
    }
};

bool ParseXml(const std::string& text, const std::string& name, pugi::xml_document& doc,
              std::string& error) {
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) {
        error =
            "damaged DWF package: " + name + " is not well-formed XML (" + r.description() + ")";
        return false;
    }
    return true;
}

// One ePlot section: its descriptor (paper, transform) and its resources.
bool ReadSheet(Archive& zip, pugi::xml_node section, Sheet& sheet, DwfFile& file,
               std::string& error) {
    sheet.title = Attr(section, "title");
    if (sheet.title.empty())
        sheet.title = Attr(section, "name");
    std::vector<Resource> resources;
    for (pugi::xml_node r : Descendants(Child(section, "Toc"), "Resource"))
        resources.push_back(ReadResource(r));
    auto descriptor = std::ranges::find(resources, std::string("descriptor"), &Resource::role);
    if (descriptor != resources.end()) {
        std::string text;
        pugi::xml_document doc;
        if (!zip.Read(descriptor->href, text, error) ||
            !ParseXml(text, descriptor->href, doc, error))
            return false;
        pugi::xml_node page = doc.document_element();
        if (std::string t = Attr(page, "name"); !t.empty() && Attr(section, "title").empty())
            sheet.title = t;
        sheet.plotOrder = std::atof(Attr(page, "plotOrder").c_str());
        pugi::xml_node paper = Child(page, "Paper");
        sheet.paperUnits = Attr(paper, "units");
        sheet.paperWidth = std::atof(Attr(paper, "width").c_str());
        sheet.paperHeight = std::atof(Attr(paper, "height").c_str());
        // The descriptor's resources carry the transforms and extents.
        std::vector<Resource> described;
        for (pugi::xml_node r : Child(page, "Resources").children())
            described.push_back(ReadResource(r));
        if (!described.empty())
            resources = std::move(described);
    }
    for (const Resource& r : resources) {
        bool w2d = r.mime == "application/x-w2d";
        if (w2d && (r.role == "2d streaming graphics" || r.role == "2d vector overlay")) {
            SheetStream stream;
            if (r.transform.size() == 16) {
                std::copy(r.transform.begin(), r.transform.end(), stream.transform.begin());
                stream.hasTransform = true;
            }
            if (!zip.Read(r.href, stream.bytes, error))
                return false;
            sheet.streams.push_back(std::move(stream));
        } else if (r.role == "raster overlay") {
            SheetRaster raster{r.href, r.mime, {}, {}};
            if (r.extents.size() == 4)
                std::copy(r.extents.begin(), r.extents.end(), raster.extents.begin());
            if (!zip.Read(r.href, raster.bytes, error))
                return false;
            sheet.rasters.push_back(std::move(raster));
        } else if (r.role.find("markup") != std::string::npos) {
            file.notes.push_back("sheet \"" + sheet.title + "\": " + r.role + " " + r.href +
                                 " left out");
        }
    }
    return true;
}

bool ReadPackage(std::string_view bytes, DwfFile& out, std::string& error) {
    archive::ZipReader zip;
    if (!zip.Open(bytes, error)) {
        error = "damaged DWF package: " + error;
        return false;
    }
    for (const archive::ZipEntry& e : zip.Entries())
        if (e.Encrypted()) {
            error = "an encrypted (password-protected) DWF: its package cannot be read";
            return false;
        }
    Archive archive{zip};
    std::string text;
    pugi::xml_document manifest;
    if (!zip.Find("manifest.xml")) {
        error = "damaged DWF package: no manifest.xml";
        return false;
    }
    if (!archive.Read("manifest.xml", text, error) ||
        !ParseXml(text, "manifest.xml", manifest, error))
        return false;
    bool model3d = false;
    for (pugi::xml_node section : Descendants(manifest.document_element(), "Section")) {
        std::string type = Attr(section, "type");
        if (type == eModelType) {
            model3d = true;
            out.notes.push_back("3D section \"" + Attr(section, "title") + "\" left out");
        } else if (type == ePlotType) {
            Sheet sheet;
            if (!ReadSheet(archive, section, sheet, out, error))
                return false;
            out.sheets.push_back(std::move(sheet));
        }
    }
    if (out.sheets.empty()) {
        error = model3d ? "a 3D-only DWF (eModel, W3D streams): it holds no 2D sheet"
                        : "a DWF package without any 2D sheet";
        return false;
    }
    std::ranges::stable_sort(out.sheets, {}, &Sheet::plotOrder);
    return true;
}

} // namespace

bool ReadDwf(std::string_view bytes, DwfFile& out, std::string& error) {
    out = {};
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
        archive::ZipReader zip;
        std::string ignored;
        bool opc = zip.Open(bytes, ignored) && zip.Find("[Content_Types].xml");
        error = opc ? "a DWFx file (XPS package): only DWF is read"
                    : "a ZIP archive without a DWF header: not a DWF file";
        return false;
    }
    out.version = HeaderVersion(bytes);
    if (out.version < 0) {
        error = bytes.substr(0, 6) == "(W2D V" ? "a bare W2D stream, not a DWF file"
                                               : "not a DWF file (no \"(DWF Vnn.nn)\" header)";
        return false;
    }
    if (out.version >= 600)
        return ReadPackage(bytes, out, error); // offsets may count the header or not
    // Before 6.0 the header opens the one stream the file holds.
    out.classic = true;
    Sheet sheet;
    sheet.streams.push_back({std::string(bytes)});
    out.sheets.push_back(std::move(sheet));
    return true;
}

} // namespace dwf
