// A visual style from an older version's form into a newer one's. Files before 2013 keep
// what their form has no place for in the style's extension dictionary, in the xrecord
// ACAD_XREC_ROUNDTRIP: the 176 flags of the first 28 properties (RTVSPropertyOp<i>) and
// the properties 28 ... 57 with their flags (RTVSPost2010Prop<i>, RTVSPost2010PropOp<i>;
// a colour as <name>ColorIndex and <name>ColorRGB). With that record the style goes in the
// newer form; without it, it keeps its own (and the writer names it left out).
#include <cmath>
#include <map>
#include <unordered_map>

#include "StyleObjects.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

// Where each of the first 28 properties is in the form before 2010.
constexpr int kOldGroups[28] = {71, 72, 73, 90, 40, 41, 63, 74, 91,  64,  65,  75, 175, 42,
                                92, 66, 43, 76, 77, 78, 67, 79, 170, 171, 290, 93, 44,  173};

using Record = std::map<std::string, Tag>; // round-trip entry name -> its value

uint64_t Entry(const Object& dictionary, std::string_view name) {
    const Tags& t = dictionary.tags;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i].code == 3 && t[i].value == name && (t[i + 1].code == 350 || t[i + 1].code == 360))
            return ParseHandle(t[i + 1].value);
    return 0;
}

// The style's round-trip record, empty when it has none.
Record RoundTrip(const Object& style, const std::unordered_map<uint64_t, const Object*>& byHandle) {
    Record r;
    uint64_t xdict = 0;
    for (size_t i = 0; i + 1 < style.tags.size(); ++i)
        if (style.tags[i].code == 102 && style.tags[i].value == "{ACAD_XDICTIONARY")
            xdict = ParseHandle(style.tags[i + 1].value);
    const auto dict = byHandle.find(xdict);
    if (dict == byHandle.end())
        return r;
    const auto xrec = byHandle.find(Entry(*dict->second, "ACAD_XREC_ROUNDTRIP"));
    if (xrec == byHandle.end() || xrec->second->dxfName != "XRECORD")
        return r;
    const Tags own = OwnGroups(xrec->second->tags, "AcDbXrecord");
    for (size_t i = 0; i + 1 < own.size(); ++i)
        if (own[i].code == 102)
            r.emplace(own[i].value, own[i + 1]);
    return r;
}

const Tag* Find(const Record& r, const std::string& name) {
    const auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

const Tag* First(const Tags& t, int code) {
    for (const Tag& g : t)
        if (g.code == code)
            return &g;
    return nullptr;
}

// Property i (28 on) with its flag from the record; false when the record lacks it.
bool FromRecord(const Record& r, size_t i, Tags& out) {
    const std::string name = "RTVSPost2010Prop" + std::to_string(i);
    const int group = VisualStylePropertyGroup(i);
    const Tag* flag = Find(r, "RTVSPost2010PropOp" + std::to_string(i));
    if (!flag)
        return false;
    if (group == 62) {
        const Tag* index = Find(r, name + "ColorIndex");
        const Tag* rgb = Find(r, name + "ColorRGB");
        if (!index || !rgb)
            return false;
        out.push_back(Tag(62, index->value));
        // The high byte set: no true colour.
        if ((uint32_t(rgb->AsInt()) >> 24) == 0)
            out.push_back(Tag(420, rgb->value));
    } else {
        const Tag* value = Find(r, name);
        // The record's value groups: 280 a flag, 90 a number, 140 a real, 1 a text.
        const int stored = group == 290 ? 280 : group == 40 ? 140 : group;
        if (!value || value->code != stored)
            return false;
        out.push_back(Tag(group, value->value));
    }
    out.push_back(Tag(176, flag->value));
    return true;
}

// The first 28 properties of a style before 2010, with their flags from the record.
bool FromOldForm(const Tags& own, const Record& r, Tags& out) {
    for (size_t i = 0; i < 28; ++i) {
        const Tag* value = First(own, kOldGroups[i]);
        const Tag* flag = Find(r, "RTVSPropertyOp" + std::to_string(i));
        if (!value || !flag)
            return false;
        const int group = VisualStylePropertyGroup(i);
        // The older form gives face opacity and specular negative (every corpus style).
        if (kOldGroups[i] == 40 || kOldGroups[i] == 41)
            out.push_back(Tag(40, std::fabs(value->AsDouble())));
        else
            out.push_back(Tag(group, value->value));
        // 2004 and 2007 give a true colour after its index.
        if (const Tag* next = value + 1;
            group == 62 && next != own.data() + own.size() && next->code == kOldGroups[i] + 358)
            out.push_back(Tag(420, next->value));
        out.push_back(Tag(176, flag->value));
    }
    return true;
}

// The style's own groups in the typed form of `props` properties, or empty.
Tags Converted(const Tags& own, int from, int props, const Record& r) {
    const Tag* name = First(own, 2);
    const Tag* type = First(own, 70);
    const Tag* internal = First(own, 291);
    if (!name || !type || !internal || r.empty())
        return {};
    Tags out = {Tag(2, name->value), Tag(70, type->value), Tag(177, 3), Tag(291, internal->value),
                Tag(70, props)};
    if (from == 0) {
        if (!FromOldForm(own, r, out))
            return {};
    } else {
        // The 2010 form: its 28 properties as they are, after the five groups above.
        if (own.size() < 5 + 2 * 28)
            return {};
        size_t at = 5, taken = 0;
        for (; at < own.size() && taken < 28; ++at) {
            out.push_back(own[at]);
            taken += own[at].code == 176;
        }
    }
    for (size_t i = 28; i < size_t(props); ++i)
        if (!FromRecord(r, i, out))
            return {};
    return out;
}

} // namespace

void ConvertVisualStyles(Drawing& d, cad::Version target) {
    const int want = target < cad::Version::AC1024 ? 0 : target == cad::Version::AC1024 ? 28 : 58;
    std::unordered_map<uint64_t, const Object*> byHandle;
    for (const Object& o : d.objects)
        byHandle.emplace(o.handle, &o);
    std::vector<std::pair<Object*, Tags>> changes;
    for (Object& o : d.objects) {
        if (o.dxfName != "VISUALSTYLE")
            continue;
        const Tags own = OwnGroups(o.tags, "AcDbVisualStyle");
        const int form = VisualStyleForm(own);
        // Only towards more properties: the newer form's values have no place in an older one.
        if (form < 0 || want == 0 || form >= want)
            continue;
        Tags converted = Converted(own, form, want, RoundTrip(o, byHandle));
        if (!converted.empty())
            changes.emplace_back(&o, std::move(converted));
    }
    for (auto& [o, own] : changes) {
        Tags tags;
        for (const Tag& t : o->tags) {
            if (t.code == 100)
                break;
            tags.push_back(t);
        }
        tags.push_back(Tag(100, "AcDbVisualStyle"));
        tags.insert(tags.end(), own.begin(), own.end());
        for (size_t i = 0; i < o->tags.size(); ++i)
            if (o->tags[i].code >= 1000) {
                tags.insert(tags.end(), o->tags.begin() + long(i), o->tags.end());
                break;
            }
        o->tags = std::move(tags);
    }
}

} // namespace cad::dwg
