#pragma once
// Test-side view of the built skin archive: its files by name, parsed layouts and the
// size of the pictures, read independently of the UI layer.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace skintest {

struct PictureInfo {
    int width = 0;
    int height = 0;
    int frames = 1;  // images in a GIF; 1 for PNG
};

class SkinArchive {
public:
    // The archive the build produced; empty when it cannot be read.
    static const SkinArchive& Built();

    bool Empty() const { return m_files.empty(); }
    bool Has(const std::string& name) const { return m_files.count(name) != 0; }
    const std::string* File(const std::string& name) const;
    std::vector<std::string> Names() const;
    // Parses a layout of the archive; ok() is false when it is missing or malformed.
    pugi::xml_parse_result Parse(const std::string& name, pugi::xml_document& doc) const;

private:
    std::map<std::string, std::string> m_files;
};

// Width, height and frame count of a PNG or GIF file's bytes.
std::optional<PictureInfo> ReadPictureInfo(const std::string& bytes);

// Every element below (and including) root whose "name" attribute equals name.
std::vector<pugi::xml_node> FindAllNamed(pugi::xml_node root, const std::string& name);
// The first such element, or an empty node.
pugi::xml_node FindNamed(pugi::xml_node root, const std::string& name);

// The file names that an image attribute value refers to: a plain "x.png" or
// "file='x.png' source=...". Empty for values that name no picture.
std::optional<std::string> ImageFileOf(const std::string& value);
// The attributes a <Default name="Class" value="a=&quot;1&quot; ..."/> gives, as pairs.
std::vector<std::pair<std::string, std::string>> DefaultAttributes(pugi::xml_node def);
// An element's attribute as the layout gives it: its own, else its class's <Default>.
std::string EffectiveAttr(pugi::xml_node node, const std::string& attr);

// The "source='l,t,r,b'" part of an image attribute value, if any.
std::optional<std::vector<int>> ImageSourceOf(const std::string& value);

}  // namespace skintest
