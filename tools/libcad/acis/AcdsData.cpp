#include "acis/AcdsData.h"

#include "acis/AcisFile.h"
#include "acis/ModelerData.h"
#include "cad/Hex.h"

namespace cad::acis {

namespace {

// Each ACDSRECORD of the section: its entity handle, whether it holds ASM data, its hex.
template <class F> void ForEachRecord(const Tags& s, F&& f) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].code != 0 || s[i].value != "ACDSRECORD")
            continue;
        Handle h = 0;
        bool asm_ = false;
        std::string hex;
        size_t j = i + 1;
        for (; j < s.size() && s[j].code != 0; ++j) {
            if (s[j].code == 320)
                h = ParseHandle(s[j].value);
            else if (s[j].code == 2)
                asm_ = s[j].value == "ASM_Data";
            else if (s[j].code == 310 && asm_)
                hex += s[j].value;
        }
        i = j - 1;
        f(h, asm_, hex);
    }
}

} // namespace

std::map<Handle, std::string> BodiesInAcdsData(const Tags& s) {
    std::map<Handle, std::string> out;
    ForEachRecord(s, [&](Handle h, bool, const std::string& hex) {
        if (!h || hex.empty() || hex.size() % 2)
            return;
        std::string bytes(hex.size() / 2, '\0');
        bool ok = true;
        for (size_t k = 0; k < bytes.size() && ok; ++k) {
            int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
            ok = hi >= 0 && lo >= 0;
            bytes[k] = char(hi * 16 + lo);
        }
        if (ok && IsSab(bytes))
            out[h] = std::move(bytes);
    });
    return out;
}

size_t OtherRecordsInAcdsData(const Tags& s) {
    size_t n = 0;
    ForEachRecord(s, [&](Handle, bool asm_, const std::string&) { n += !asm_; });
    return n;
}

void AttachAcdsBodies(Drawing& d) {
    std::map<Handle, std::string> bodies;
    for (const RawSection& s : d.otherSections)
        if (s.name == "ACDSDATA")
            bodies.merge(BodiesInAcdsData(s.tags));
    if (bodies.empty())
        return;
    for (Block& b : d.blocks)
        for (Entity& e : b.entities)
            if (auto* u = e.As<UnknownEntity>(); u && IsModelerKind(u->dxfName)) {
                auto it = bodies.find(e.handle);
                if (it != bodies.end() && u->modelerData.empty())
                    u->modelerData = it->second;
            }
}

namespace {
void Schema(Tags& t, int index, const char* name, const char* property, int type) {
    t.insert(t.end(), {Tag(0, "ACDSSCHEMA"), Tag(90, index), Tag(1, name), Tag(2, property),
                       Tag(280, type), Tag(91, 0)});
}
} // namespace

Tags AcdsDataSection(const std::vector<std::pair<Handle, const std::string*>>& bodies) {
    Tags t = {Tag(70, 2), Tag(71, 8)}; // the data store's version fields, as written
    // The bodies' schema, then the attribute schemas it names.
    t.insert(t.end(), {Tag(0, "ACDSSCHEMA"), Tag(90, 0), Tag(1, "AcDb3DSolid_ASM_Data"),
                       Tag(2, "AcDbDs::ID"), Tag(280, 10), Tag(91, 8), Tag(2, "ASM_Data"),
                       Tag(280, 15), Tag(91, 0)});
    const char* attrs[][2] = {{"AcDbDs::TreatedAsObjectData", "95"},
                              {"AcDbDs::Legacy", "95"},
                              {"AcDs:Indexable", "1"},
                              {"AcDbDs::HandleAttribute", "1"}};
    for (int k = 0; k < 4; ++k) {
        t.push_back(Tag(101, "ACDSRECORD"));
        if (attrs[k][1][0] == '9')
            t.push_back(Tag(95, 0));
        else
            t.push_back(Tag(1, "AcDbDs::ID"));
        t.insert(t.end(), {Tag(90, k + 1), Tag(2, attrs[k][0])});
        if (k == 3)
            t.insert(t.end(), {Tag(280, 7), Tag(282, 1)});
        else
            t.insert(t.end(), {Tag(280, 1), Tag(291, 1)});
    }
    Schema(t, 1, "AcDbDs::TreatedAsObjectDataSchema", "AcDbDs::TreatedAsObjectData", 1);
    Schema(t, 2, "AcDbDs::LegacySchema", "AcDbDs::Legacy", 1);
    Schema(t, 3, "AcDbDs::IndexedPropertySchema", "AcDs:Indexable", 1);
    t.insert(t.end(), {Tag(0, "ACDSSCHEMA"), Tag(90, 4), Tag(1, "AcDbDs::HandleAttributeSchema"),
                       Tag(2, "AcDbDs::HandleAttribute"), Tag(280, 7), Tag(91, 1), Tag(284, 1)});
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const auto& [h, data] : bodies) {
        t.insert(t.end(), {Tag(0, "ACDSRECORD"), Tag(90, 0), Tag(2, "AcDbDs::ID"), Tag(280, 10),
                           Tag(320, FormatHandle(h)), Tag(2, "ASM_Data"), Tag(280, 15),
                           Tag(94, int(data->size()))});
        for (size_t at = 0; at < data->size(); at += 127) {
            std::string hex;
            for (size_t k = at; k < std::min(data->size(), at + 127); ++k) {
                unsigned char c = static_cast<unsigned char>((*data)[k]);
                hex += kHex[c >> 4];
                hex += kHex[c & 15];
            }
            t.push_back(Tag(310, std::move(hex)));
        }
    }
    return t;
}

} // namespace cad::acis
