#include "WritePlan.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "../src/Explosions.h"
#include "../src/PrepareForWrite.h"
#include "ClassesWriter.h"
#include "StyleObjects.h"
#include "TableWriters.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The 3/350 (or 360) entries of a dictionary's groups.
std::vector<std::pair<std::string, uint64_t>> Entries(const Object& o) {
    std::vector<std::pair<std::string, uint64_t>> out;
    for (size_t i = 0; i + 1 < o.tags.size(); ++i)
        if (o.tags[i].code == 3 && (o.tags[i + 1].code == 350 || o.tags[i + 1].code == 360))
            out.emplace_back(o.tags[i].value, ParseHandle(o.tags[i + 1].value));
    return out;
}

uint64_t EntryOf(const Object& dict, std::string_view name) {
    for (const auto& [k, h] : Entries(dict))
        if (Upper(k) == Upper(name))
            return h;
    return 0;
}

// Adds an entry before the extended data of a dictionary.
void AddEntry(Object& dict, const std::string& name, uint64_t h, int code = 350) {
    auto at = dict.tags.begin();
    while (at != dict.tags.end() && at->code < 1000)
        ++at;
    at = dict.tags.insert(at, Tag(code, FormatHandle(h)));
    dict.tags.insert(at, Tag(3, name));
}

// A DWG source's objects the reader could not decode go into a file of their own version
// as stored, with the objects they own (the preparation let those go as unowned), the
// dictionary entries naming them and their places among the entities of their block.
void KeepStored(WritePlan& plan, const std::vector<Object>& sourceObjects, cad::Version target) {
    Drawing& d = plan.drawing;
    std::unordered_set<uint64_t> owners;
    for (size_t i = 0; i < d.storedDwg.size(); ++i) {
        const StoredDwgObject& s = d.storedDwg[i];
        if (s.version != target || s.handle == 0)
            continue;
        if (plan.stored.emplace(s.handle, i).second)
            owners.insert(s.handle);
    }
    if (plan.stored.empty())
        return;
    std::unordered_set<uint64_t> present;
    for (const Object& o : d.objects)
        present.insert(o.handle);
    for (bool grew = true; grew;) {
        grew = false;
        for (const Object& o : sourceObjects)
            if (o.owner && owners.count(o.owner) && present.insert(o.handle).second) {
                d.objects.push_back(o);
                owners.insert(o.handle);
                grew = true;
            }
    }
    std::unordered_map<uint64_t, Object*> objects;
    for (Object& o : d.objects)
        objects.emplace(o.handle, &o);
    for (const StoredDwgObject& s : d.storedDwg) {
        if (!plan.stored.count(s.handle))
            continue;
        if (auto it = objects.find(s.dictionary); it != objects.end() && !s.entry.empty())
            AddEntry(*it->second, s.entry, s.handle, s.hardOwned ? 360 : 350);
        if (!s.entity)
            continue;
        // Back in its place: the preparation took it out as holding nothing.
        for (Block& b : d.blocks) {
            if (b.recordHandle != s.owner)
                continue;
            if (std::ranges::any_of(b.entities,
                                    [&](const Entity& e) { return e.handle == s.handle; }))
                break; // decoded into groups: still there, its stored bytes are the fallback
            auto at = b.entities.begin();
            if (s.after) {
                while (at != b.entities.end() && at->handle != s.after)
                    ++at;
                if (at != b.entities.end())
                    ++at;
            }
            Entity e;
            e.handle = s.handle;
            e.owner = s.owner;
            e.data = UnknownEntity{s.dxfName, {}};
            b.entities.insert(at, std::move(e));
            if (auto h = plan.note.hollow.find(s.dxfName); h != plan.note.hollow.end() && h->second)
                if (--h->second == 0)
                    plan.note.hollow.erase(h);
            break;
        }
    }
}

Object MakeObject(std::string name, uint64_t h, uint64_t owner, Tags body) {
    Object o;
    o.dxfName = std::move(name);
    o.handle = h;
    o.owner = owner;
    o.tags = {Tag(5, FormatHandle(h)), Tag(330, FormatHandle(owner))};
    o.tags.insert(o.tags.end(), body.begin(), body.end());
    return o;
}

const Tags kEmptyDictionary = {Tag(100, "AcDbDictionary"), Tag(281, 1)};

class Required {
  public:
    explicit Required(WritePlan& p) : m_p(p), m_d(p.drawing) {}

    void Run() {
        Object& root = m_d.objects.front();
        m_rootHandle = root.handle;
        Dictionary("ACAD_GROUP");
        uint64_t styles = Dictionary("ACAD_MLINESTYLE");
        if (Object* st = Find(styles); st && !EntryOf(*st, "Standard"))
            StandardMLineStyle(styles);
        if (m_p.version >= Version::R2000) {
            Layouts(Dictionary("ACAD_LAYOUT"));
            PlotStyles();
        }
    }

  private:
    void Add(Object o) {
        m_p.created.insert(o.handle);
        m_d.objects.push_back(std::move(o));
    }
    Object* Find(uint64_t h) {
        for (Object& o : m_d.objects)
            if (o.handle == h)
                return &o;
        return nullptr;
    }
    Object& Root() { return *Find(m_rootHandle); }

    // The root's dictionary of that name, made when the source has none.
    uint64_t Dictionary(const char* name) {
        uint64_t h = EntryOf(Root(), name);
        if (const Object* o = Find(h); o && (o->dxfName == "DICTIONARY"))
            return h;
        h = m_p.NewHandle();
        Add(MakeObject("DICTIONARY", h, m_rootHandle, kEmptyDictionary));
        AddEntry(Root(), name, h);
        return h;
    }

    void StandardMLineStyle(uint64_t dict) {
        uint64_t h = m_p.NewHandle();
        Add(MakeObject("MLINESTYLE", h, dict,
                       {Tag(100, "AcDbMlineStyle"), Tag(2, "Standard"), Tag(70, 0), Tag(3, ""),
                        Tag(62, 256), Tag(51, 90.0), Tag(52, 90.0), Tag(71, 2), Tag(49, 0.5),
                        Tag(62, 256), Tag(6, "BYLAYER"), Tag(49, -0.5), Tag(62, 256),
                        Tag(6, "BYLAYER")}));
        AddEntry(*Find(dict), "Standard", h);
    }

    // Every layout block has its LAYOUT, and each LAYOUT names its block.
    void Layouts(uint64_t dict) {
        int tab = 0;
        for (Block& b : m_d.blocks) {
            if (!b.IsLayout())
                continue;
            const Object* lo = Find(b.layout);
            if (lo && lo->dxfName == "LAYOUT") {
                ++tab;
                continue;
            }
            std::string name = b.IsModelSpace() ? "Model" : "Layout" + std::to_string(tab);
            for (int n = tab + 1; EntryOf(*Find(dict), name); ++n)
                name = "Layout" + std::to_string(n); // a name the dictionary does not have yet
            uint64_t h = m_p.NewHandle();
            Add(MakeObject("LAYOUT", h, dict,
                           {Tag(100, "AcDbPlotSettings"), Tag(100, "AcDbLayout"), Tag(1, name),
                            Tag(70, b.IsModelSpace() ? 1 : 0), Tag(71, b.IsModelSpace() ? 0 : tab),
                            Tag(330, FormatHandle(b.recordHandle))}));
            AddEntry(*Find(dict), name, h);
            b.layout = h;
            ++tab;
        }
    }

    // The plot style name dictionary with its default "Normal", which layers point at.
    void PlotStyles() {
        uint64_t h = EntryOf(Root(), "ACAD_PLOTSTYLENAME");
        const Object* o = Find(h);
        if (o && o->dxfName == "ACDBDICTIONARYWDFLT") {
            m_p.plotStyle = EntryOf(*o, "Normal");
            for (const Tag& t : o->tags)
                if (t.code == 340)
                    m_p.plotStyle = ParseHandle(t.value);
            return;
        }
        if (o)
            return; // some other object of that name: left as it is
        h = m_p.NewHandle();
        uint64_t normal = m_p.NewHandle();
        Tags body = kEmptyDictionary;
        body.push_back(Tag(3, "Normal"));
        body.push_back(Tag(350, FormatHandle(normal)));
        body.push_back(Tag(100, "AcDbDictionaryWithDefault"));
        body.push_back(Tag(340, FormatHandle(normal)));
        Add(MakeObject("ACDBDICTIONARYWDFLT", h, m_rootHandle, body));
        Add(MakeObject("ACDBPLACEHOLDER", normal, h, {}));
        AddEntry(Root(), "ACAD_PLOTSTYLENAME", h);
        m_p.plotStyle = normal;
    }

    WritePlan& m_p;
    Drawing& m_d;
    uint64_t m_rootHandle = 0;
};

constexpr size_t kUcsNames = 8; // the UCS names follow the eight record kinds

// The handles of an entity and of the parts it carries.
template <class F> void EntityHandles(const Entity& e, F&& f) {
    f(e.handle);
    if (const auto* p = e.As<Polyline>()) {
        for (const Vertex& v : p->vertices)
            f(v.handle);
        f(p->seqendHandle);
    }
    if (const auto* i = e.As<Insert>()) {
        for (const Entity& a : i->attribs)
            EntityHandles(a, f);
        f(i->seqendHandle);
    }
}

} // namespace

std::string ObjectNoteName(const std::string& dxfName) {
    return "objects " + dxfName;
}

void WritePlan::Plan(const Entity& e) {
    EntityHandles(e, [this](uint64_t h) { Plan(h); });
}

void WritePlan::Unplan(const Entity& e) {
    EntityHandles(e, [this](uint64_t h) { m_planned.erase(h); });
}

uint64_t WritePlan::NewHandle() {
    uint64_t h = m_next++;
    m_planned.insert(h);
    return h;
}

uint64_t WritePlan::Find(RecordKind k, std::string_view name) const {
    const auto& m = m_names[size_t(k)];
    auto it = m.find(Upper(name));
    return it == m.end() ? 0 : it->second;
}

uint64_t WritePlan::Find(HvRef ref, const std::string& name) const {
    switch (ref) {
    case HvRef::Layer:
        return Find(RecordKind::Layer, name.empty() ? "0" : name);
    case HvRef::Style:
        return Find(RecordKind::TextStyle, name.empty() ? "Standard" : name);
    case HvRef::Linetype:
        return Find(RecordKind::Linetype, name.empty() ? "ByLayer" : name);
    case HvRef::DimStyle:
        return Find(RecordKind::DimStyle, name.empty() ? "Standard" : name);
    case HvRef::MLStyle:
        return Find(RecordKind::MLineStyle, name.empty() ? "Standard" : name);
    case HvRef::Block:
        return name.empty() ? 0 : Find(RecordKind::Block, name);
    case HvRef::Ucs: {
        auto it = m_names[kUcsNames].find(Upper(name));
        return it == m_names[kUcsNames].end() ? 0 : it->second;
    }
    case HvRef::Object: {
        uint64_t h = ParseHandle(name);
        return Planned(h) ? h : 0;
    }
    case HvRef::Root: {
        const RootHandles& r = roots;
        static const std::pair<const char*, uint64_t RootHandles::*> kRoots[] = {
            {"BLOCK_CONTROL", &RootHandles::blockControl},
            {"LAYER_CONTROL", &RootHandles::layerControl},
            {"STYLE_CONTROL", &RootHandles::styleControl},
            {"LTYPE_CONTROL", &RootHandles::linetypeControl},
            {"VIEW_CONTROL", &RootHandles::viewControl},
            {"UCS_CONTROL", &RootHandles::ucsControl},
            {"VPORT_CONTROL", &RootHandles::vportControl},
            {"APPID_CONTROL", &RootHandles::appidControl},
            {"DIMSTYLE_CONTROL", &RootHandles::dimstyleControl},
            {"VX_CONTROL", &RootHandles::vxControl},
            {"NAMED_OBJECTS", &RootHandles::namedObjects},
            {"ACAD_GROUP", &RootHandles::groupDict},
            {"ACAD_MLINESTYLE", &RootHandles::mlineStyleDict},
            {"MODEL_SPACE", &RootHandles::modelSpaceRecord},
            {"PAPER_SPACE", &RootHandles::paperSpaceRecord},
        };
        for (const auto& [n, m] : kRoots)
            if (name == n)
                return r.*m;
        if (name == "BYLAYER" || name == "BYBLOCK" || name == "CONTINUOUS")
            return Find(RecordKind::Linetype, name);
        // Further dictionaries of the root (layouts, plot settings, materials ...).
        for (const Object& o : drawing.objects)
            if (o.handle == roots.namedObjects) {
                uint64_t h = EntryOf(o, name);
                return Planned(h) ? h : 0;
            }
        return 0;
    }
    case HvRef::None:
        break;
    }
    return 0;
}

std::vector<const Linetype*> WritePlan::LinetypesInControlOrder() const {
    std::vector<const Linetype*> out, last;
    for (const Linetype& l : drawing.tables.linetypes.records) {
        std::string u = Upper(l.name);
        (u == "BYLAYER" || u == "BYBLOCK" ? last : out).push_back(&l);
    }
    // ByLayer before ByBlock, as the control object lists them.
    if (last.size() == 2 && Upper(last[0]->name) == "BYBLOCK")
        std::swap(last[0], last[1]);
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

void WritePlan::Index() {
    const Tables& T = drawing.tables;
    auto names = [&](RecordKind k, const auto& records) {
        for (const auto& r : records)
            m_names[size_t(k)].emplace(Upper(r.name), r.handle);
    };
    names(RecordKind::Layer, T.layers.records);
    names(RecordKind::Linetype, T.linetypes.records);
    names(RecordKind::TextStyle, T.styles.records);
    names(RecordKind::DimStyle, T.dimstyles.records);
    names(RecordKind::AppId, T.appids.records);
    for (const GenericRecord& u : T.ucss.records)
        m_names[kUcsNames].emplace(Upper(u.name), u.handle);
    for (const Block& b : drawing.blocks)
        m_names[size_t(RecordKind::Block)].emplace(Upper(b.name), b.recordHandle);

    auto table = [&](const auto& t) {
        Plan(t.handle);
        for (const auto& r : t.records)
            Plan(r.handle);
    };
    table(T.vports);
    table(T.views);
    table(T.ucss);
    table(T.appids);
    table(T.linetypes);
    table(T.layers);
    table(T.styles);
    table(T.dimstyles);
    // One rehash-free set for every handle (entities dominate a large drawing).
    std::size_t handles = m_planned.size() + drawing.objects.size() + 3 * drawing.blocks.size();
    for (const Block& b : drawing.blocks)
        handles += b.entities.size();
    m_planned.reserve(handles + 2);
    Plan(T.blockRecordTable);
    Plan(vxControl);
    for (const Block& b : drawing.blocks) {
        Plan(b.recordHandle);
        Plan(b.beginHandle);
        Plan(b.endHandle);
        for (const Entity& e : b.entities)
            Plan(e);
    }
    m_planned.erase(0);
    for (const auto& [h, i] : stored)
        Plan(h);
    for (const Object& o : drawing.objects) {
        if (CanEncodeObject(o, version,
                            [this](std::string_view n) { return Find(RecordKind::AppId, n); }))
            Plan(o.handle);
        if (o.dxfName == "MLINESTYLE" || o.dxfName == "DBCOLOR") {
            const bool book = o.dxfName == "DBCOLOR";
            for (const Tag& t : o.tags)
                if (t.code == (book ? 430 : 2)) {
                    m_names[size_t(book ? RecordKind::BookColor : RecordKind::MLineStyle)]
                        .emplace(Upper(t.value), o.handle);
                    break;
                }
        }
    }

    roots.blockControl = T.blockRecordTable;
    roots.layerControl = T.layers.handle;
    roots.styleControl = T.styles.handle;
    roots.linetypeControl = T.linetypes.handle;
    roots.viewControl = T.views.handle;
    roots.ucsControl = T.ucss.handle;
    roots.vportControl = T.vports.handle;
    roots.appidControl = T.appids.handle;
    roots.dimstyleControl = T.dimstyles.handle;
    roots.vxControl = vxControl;
    const Object& root = drawing.objects.front();
    roots.namedObjects = root.handle;
    roots.groupDict = EntryOf(root, "ACAD_GROUP");
    roots.mlineStyleDict = EntryOf(root, "ACAD_MLINESTYLE");
    roots.modelSpaceRecord = drawing.FindBlock("*Model_Space")->recordHandle;
    roots.paperSpaceRecord = drawing.FindBlock("*Paper_Space")->recordHandle;
}

EncodeContext WritePlan::Context(ClassRegistry& classes, cad::TextEncoder* text) {
    EncodeContext ctx;
    ctx.version = version;
    ctx.codePage = codePage;
    ctx.text = text;
    ctx.find = [this](RecordKind k, std::string_view n) { return Find(k, n); };
    ctx.written = [this](uint64_t h) { return Planned(h); };
    ctx.classType = [&classes](std::string_view dxf) { return classes.ClassOf(dxf); };
    ctx.newHandle = [this] { return NewHandle(); };
    ctx.object = [this](uint64_t h) -> const Object* {
        for (const Object& o : drawing.objects)
            if (o.handle == h)
                return &o;
        return nullptr;
    };
    return ctx;
}

WritePlan MakeWritePlan(const Drawing& d, cad::Version target) {
    return MakeWritePlan(Drawing(d), target);
}

WritePlan MakeWritePlan(Drawing&& d, cad::Version target) {
    WritePlan plan;
    // The source's objects, for what the preparation adds and lets go.
    std::vector<std::pair<uint64_t, std::string>> sourceObjects;
    sourceObjects.reserve(d.objects.size());
    for (const Object& o : d.objects)
        sourceObjects.emplace_back(o.handle, o.dxfName);
    // The objects as they came, for those owned by what goes on as stored (the preparation,
    // working in place, lets them go as unowned).
    std::vector<Object> forStored;
    if (std::ranges::any_of(d.storedDwg,
                            [&](const StoredDwgObject& st) { return st.version == target; }))
        forStored = d.objects;
    // R13 and R14 proxies cannot be described: they go as what their graphics draw.
    std::vector<std::string> exploded, undrawn;
    if (target < cad::Version::AC1015)
        ExplodeProxies(d, exploded, undrawn);
    Prepared p = PrepareForWrite(std::move(d), target);
    ConvertVisualStyles(p.drawing, target);
    p.converted.insert(p.converted.end(), exploded.begin(), exploded.end());
    p.dropped.insert(p.dropped.end(), undrawn.begin(), undrawn.end());
    plan.drawing = std::move(p.drawing);
    // What the preparation added (a source without objects gets its dictionaries there).
    std::unordered_set<uint64_t> own;
    for (const auto& [handle, name] : sourceObjects)
        own.insert(handle);
    for (const Object& o : plan.drawing.objects)
        if (o.handle && !own.count(o.handle))
            plan.created.insert(o.handle);
    plan.version = FindFileVersion(target)->file;
    plan.codePage = CodePageNumber(plan.drawing.codepage);
    plan.m_next = p.handseed;
    for (const std::string& k : p.converted)
        ++plan.note.converted[k];
    for (const std::string& k : p.dropped)
        ++plan.note.dropped[k];
    for (const std::string& k : p.hollow)
        ++plan.note.hollow[k];
    KeepStored(plan, forStored, target);
    // Objects the preparation let go (hollow ones are named above; the rest belonged to
    // what the version cannot hold, or came without a root dictionary) are named too.
    std::unordered_set<uint64_t> kept;
    for (const Object& o : plan.drawing.objects)
        kept.insert(o.handle);
    std::map<std::string, size_t> gone;
    for (const auto& [handle, name] : sourceObjects)
        if (handle && !kept.count(handle))
            ++gone[name];
    for (const std::string& k : p.hollow)
        if (auto it = gone.find(k); it != gone.end() && it->second > 0)
            --it->second;
    for (const auto& [k, n] : gone)
        if (n)
            plan.note.unowned[ObjectNoteName(k)] += n;
    // An object without a handle of its own, or with one another object has, is numbered
    // anew: the file's map holds each handle once.
    std::unordered_set<uint64_t> seen;
    for (Object& o : plan.drawing.objects)
        if (o.handle == 0 || !seen.insert(o.handle).second)
            o.handle = plan.NewHandle();
    Required(plan).Run();
    if (plan.version <= Version::R2000)
        plan.vxControl = plan.NewHandle();
    plan.Index();
    return plan;
}

} // namespace cad::dwg
