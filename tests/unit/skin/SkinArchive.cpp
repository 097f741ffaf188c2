#include "SkinArchive.h"

#include <zip.h>

#include <cstdint>
#include <regex>

namespace skintest {

namespace {

std::map<std::string, std::string> ReadZip(const char* path) {
    std::map<std::string, std::string> files;
    int error = 0;
    zip_t* zip = zip_open(path, ZIP_RDONLY, &error);
    if (!zip) return files;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, i, 0, &st) != 0) continue;
        zip_file_t* f = zip_fopen_index(zip, i, 0);
        if (!f) continue;
        std::string bytes(st.size, '\0');
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (got == static_cast<zip_int64_t>(st.size)) files[st.name] = std::move(bytes);
    }
    zip_close(zip);
    return files;
}

std::uint32_t Be32(const std::string& b, size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

int Le16(const std::string& b, size_t at) {
    return std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8);
}

// Walks the GIF block structure to count its images.
std::optional<PictureInfo> ReadGif(const std::string& b) {
    if (b.size() < 13) return std::nullopt;
    PictureInfo info{Le16(b, 6), Le16(b, 8), 0};
    size_t at = 13;
    const auto packed = std::uint8_t(b[10]);
    if (packed & 0x80) at += 3u * (1u << ((packed & 7) + 1));
    auto skipSubBlocks = [&]() {
        while (at < b.size()) {
            const size_t len = std::uint8_t(b[at++]);
            if (len == 0) return true;
            at += len;
        }
        return false;
    };
    while (at < b.size()) {
        const auto tag = std::uint8_t(b[at++]);
        if (tag == 0x3B) return info;  // trailer
        if (tag == 0x21) {             // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks()) return std::nullopt;
        } else if (tag == 0x2C) {  // image descriptor, optional local table, LZW data
            if (at + 9 > b.size()) return std::nullopt;
            const auto local = std::uint8_t(b[at + 8]);
            at += 9;
            if (local & 0x80) at += 3u * (1u << ((local & 7) + 1));
            ++at;  // LZW minimum code size
            if (!skipSubBlocks()) return std::nullopt;
            ++info.frames;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void Collect(pugi::xml_node node, const std::string& name, std::vector<pugi::xml_node>& out) {
    if (name == node.attribute("name").value()) out.push_back(node);
    for (pugi::xml_node child : node.children()) Collect(child, name, out);
}

}  // namespace

const SkinArchive& SkinArchive::Built() {
    static const SkinArchive archive = [] {
        SkinArchive a;
        a.m_files = ReadZip(QUILLON_SKIN_ZIP);
        return a;
    }();
    return archive;
}

const std::string* SkinArchive::File(const std::string& name) const {
    auto it = m_files.find(name);
    return it == m_files.end() ? nullptr : &it->second;
}

std::vector<std::string> SkinArchive::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : m_files) names.push_back(name);
    return names;
}

pugi::xml_parse_result SkinArchive::Parse(const std::string& name, pugi::xml_document& doc) const {
    const std::string* bytes = File(name);
    if (!bytes) {
        pugi::xml_parse_result missing;
        missing.status = pugi::status_file_not_found;
        return missing;
    }
    return doc.load_buffer(bytes->data(), bytes->size());
}

std::optional<PictureInfo> ReadPictureInfo(const std::string& b) {
    static const std::string kPng("\x89PNG\r\n\x1a\n", 8);
    if (b.size() >= 24 && b.compare(0, 8, kPng) == 0 && b.compare(12, 4, "IHDR") == 0)
        return PictureInfo{int(Be32(b, 16)), int(Be32(b, 20)), 1};
    if (b.compare(0, 6, "GIF89a") == 0 || b.compare(0, 6, "GIF87a") == 0) return ReadGif(b);
    return std::nullopt;
}

std::vector<pugi::xml_node> FindAllNamed(pugi::xml_node root, const std::string& name) {
    std::vector<pugi::xml_node> out;
    Collect(root, name, out);
    return out;
}

pugi::xml_node FindNamed(pugi::xml_node root, const std::string& name) {
    auto all = FindAllNamed(root, name);
    return all.empty() ? pugi::xml_node() : all.front();
}

std::optional<std::string> ImageFileOf(const std::string& value) {
    static const std::regex kFile(R"(file='([^']+)')");
    static const std::regex kPlain(R"(^[^'=\s]+\.(png|gif|jpg|bmp)$)", std::regex::icase);
    std::smatch m;
    if (std::regex_search(value, m, kFile)) return m[1].str();
    if (std::regex_match(value, kPlain)) return value;
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> DefaultAttributes(pugi::xml_node def) {
    static const std::regex kPair(R"re((\w+)="([^"]*)")re");
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::string value = def.attribute("value").value();
    for (std::sregex_iterator it(value.begin(), value.end(), kPair), end; it != end; ++it)
        pairs.emplace_back((*it)[1].str(), (*it)[2].str());
    return pairs;
}

std::string EffectiveAttr(pugi::xml_node node, const std::string& attr) {
    if (pugi::xml_attribute own = node.attribute(attr.c_str())) return own.value();
    pugi::xml_node window = node.root().child("Window");
    for (pugi::xml_node def : window.children("Default")) {
        if (std::string(def.attribute("name").value()) != node.name()) continue;
        for (const auto& [name, value] : DefaultAttributes(def))
            if (name == attr) return value;
    }
    return {};
}

std::optional<std::vector<int>> ImageSourceOf(const std::string& value) {
    static const std::regex kSource(R"(source='(-?\d+),(-?\d+),(-?\d+),(-?\d+)')");
    std::smatch m;
    if (!std::regex_search(value, m, kSource)) return std::nullopt;
    return std::vector<int>{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

}  // namespace skintest
