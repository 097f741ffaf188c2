#include "PrepareForWrite.h"
#include "DownConvert.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <set>
#include <unordered_set>

namespace cad {

namespace {

std::string Upper(std::string_view s) {
    std::string u;
    for (char c : s)
        u += char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Removes the items `drop` says so, in place and in order; unlike std::erase_if, `drop` may
// mend the items it keeps.
template <class T, class Drop> void RemoveWhere(std::vector<T>& items, Drop drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (drop(items[i]))
            continue;
        if (kept != i)
            items[kept] = std::move(items[i]);
        ++kept;
    }
    items.erase(items.begin() + std::ptrdiff_t(kept), items.end());
}

class Preparer {
  public:
    Preparer(Prepared& p, Version v, Handle reserved = 0)
        : m_p(p), m_d(p.drawing), m_v(v), m_reserved(reserved) {}

    void Run() {
        m_d.ModelSpace();
        m_d.PaperSpace();
        DownConvertAll();
        StandardRecords();
        ReferencedNames();
        if (m_v == Version::AC1009) {
            DropLayoutsR12();
            return;
        }
        DropHollowRecords();
        DropNamelessEntries();
        AssignHandles();
        DropOrphanObjects();
        EnsureObjects();
        m_p.handseed = m_next;
        m_p.modelRecord = m_d.FindBlock("*Model_Space")->recordHandle;
        m_p.paperRecord = m_d.FindBlock("*Paper_Space")->recordHandle;
    }

  private:
    void DownConvertAll() {
        std::vector<Block> textBlocks;
        m_p.names = NamesByHandle(m_d);
        const HandleNames& names = m_p.names;
        for (Block& b : m_d.blocks) {
            // Mostly every entity fits the target: the block is then left as it is.
            if (std::all_of(b.entities.begin(), b.entities.end(),
                            [&](const Entity& e) { return FitsAsIs(e, m_v); }))
                continue;
            std::vector<Entity> out;
            out.reserve(b.entities.size());
            for (Entity& e : b.entities) {
                if (FitsAsIs(e, m_v)) {
                    out.push_back(std::move(e));
                    continue;
                }
                std::vector<Entity> repl = DownConvert(e, m_v, m_p.dropped, names);
                if (!repl.empty() && (repl.size() != 1 || repl[0].data.index() != e.data.index()))
                    m_p.converted.push_back(ConversionName(e, m_v));
                if (e.As<MText>() && repl.size() > 1) {
                    out.push_back(InsertOfLines(e, std::move(repl), textBlocks));
                    continue;
                }
                for (Entity& r : repl)
                    out.push_back(std::move(r));
            }
            b.entities = std::move(out);
        }
        for (Block& b : textBlocks)
            m_d.blocks.push_back(std::move(b));
    }

    // The TEXT lines of one MTEXT stay one thing to select, move and count:
    // an anonymous block of them, inserted where the MTEXT was.
    Entity InsertOfLines(const Entity& mtext, std::vector<Entity> lines,
                         std::vector<Block>& textBlocks) {
        Block blk;
        blk.name = "*U" + std::to_string(NextAnonymousNumber());
        blk.flags = 1;
        blk.layer = mtext.layer;
        blk.entities = std::move(lines);
        Entity ins = mtext;
        ins.extra.clear();
        ins.extrusion = Vec3{0, 0, 1}; // the lines carry the MTEXT's own placement
        ins.thickness = 0;
        Insert data;
        data.blockName = blk.name;
        ins.data = std::move(data);
        textBlocks.push_back(std::move(blk));
        return ins;
    }

    // Numbers after every "*U<n>" block of the source.
    int NextAnonymousNumber() {
        if (m_nextAnonymous < 0) {
            m_nextAnonymous = 0;
            for (const Block& b : m_d.blocks) {
                const std::string& name = b.name;
                if (name.size() < 3 || name[0] != '*' || (name[1] != 'U' && name[1] != 'u'))
                    continue;
                char* end = nullptr;
                long n = std::strtol(name.c_str() + 2, &end, 10);
                if (*end == 0 && n >= m_nextAnonymous && n < INT_MAX)
                    m_nextAnonymous = int(n) + 1;
            }
        }
        return m_nextAnonymous++;
    }

    template <class R> R& Ensure(Table<R>& t, const std::string& name) {
        if (R* r = t.Find(name))
            return *r;
        t.records.emplace_back();
        t.records.back().name = name;
        return t.records.back();
    }

    void StandardRecords() {
        Tables& T = m_d.tables;
        for (const char* n : {"ByBlock", "ByLayer", "Continuous"}) {
            Linetype& l = Ensure(T.linetypes, n);
            if (l.description.empty() && std::string(n) == "Continuous")
                l.description = "Solid line";
        }
        Ensure(T.layers, "0");
        Ensure(T.styles, "Standard");
        Ensure(T.appids, "ACAD");
        Ensure(T.dimstyles, "Standard");
        if (T.vports.records.empty()) {
            GenericRecord& vp = Ensure(T.vports, "*Active");
            vp.extra = {{10, 0.0}, {20, 0.0},   {11, 1.0}, {21, 1.0}, {12, 0.0},
                        {22, 0.0}, {40, 100.0}, {41, 1.5}, {42, 50.0}};
        }
    }

    static bool IsByName(std::string_view lt) {
        const std::string u = Upper(lt);
        return u == "BYLAYER" || u == "BYBLOCK";
    }

    // Every name an entity uses must exist; else readers refuse or repair.
    void ReferencedNames() {
        Tables& T = m_d.tables;
        std::set<std::string> blockNames;
        for (const Block& b : m_d.blocks)
            blockNames.insert(Upper(b.name));
        auto fixCommon = [&](Entity& e) {
            if (e.layer.empty())
                e.layer = "0";
            Ensure(T.layers, e.layer);
            if (!e.linetype.empty() && !IsByName(e.linetype) && !T.linetypes.Find(e.linetype))
                e.linetype.clear();
            for (std::size_t i = 0; i < e.xdata.size(); ++i)
                if (e.xdata[i].code == 1001)
                    Ensure(T.appids, e.xdata[i].value);
        };
        auto fixStyle = [&](std::string& style) {
            if (style.empty())
                style = "Standard";
            if (!T.styles.Find(style))
                Ensure(T.styles, style);
        };
        for (Block& b : m_d.blocks) {
            RemoveWhere(b.entities, [&](Entity& e) {
                fixCommon(e);
                if (auto* t = e.As<Text>())
                    fixStyle(t->style);
                if (auto* t = e.As<Attrib>())
                    fixStyle(t->style);
                if (auto* t = e.As<AttDef>())
                    fixStyle(t->style);
                if (auto* t = e.As<MText>())
                    fixStyle(t->style);
                if (auto* d = e.As<Dimension>()) {
                    if (d->style.empty() || !T.dimstyles.Find(d->style))
                        d->style = "Standard";
                    if (!d->blockName.empty() && !blockNames.count(Upper(d->blockName)))
                        d->blockName.clear();
                }
                if (auto* l = e.As<Leader>())
                    if (l->style.empty() || !T.dimstyles.Find(l->style))
                        l->style = "Standard";
                if (auto* ins = e.As<Insert>()) {
                    // An insert of a block that does not exist cannot be read back.
                    if (!blockNames.count(Upper(ins->blockName))) {
                        m_p.dropped.push_back("INSERT");
                        return true;
                    }
                    for (Entity& a : ins->attribs) {
                        fixCommon(a);
                        if (auto* t = a.As<Attrib>())
                            fixStyle(t->style);
                    }
                }
                return false;
            });
        }
        for (Layer& l : T.layers.records)
            if (l.linetype.empty() || !T.linetypes.Find(l.linetype))
                l.linetype = "Continuous";
        for (const Block& b : m_d.blocks)
            for (std::size_t i = 0; i < b.recordXdata.size(); ++i)
                if (b.recordXdata[i].code == 1001)
                    Ensure(T.appids, b.recordXdata[i].value);
    }

    // R12 has one paper space only.
    void DropLayoutsR12() {
        std::vector<Block> keep;
        for (Block& b : m_d.blocks) {
            if (b.IsPaperSpace() && Upper(b.name) != "*PAPER_SPACE") {
                for (const Entity& e : b.entities)
                    m_p.dropped.push_back(e.DxfName());
                continue;
            }
            keep.push_back(std::move(b));
        }
        m_d.blocks = std::move(keep);
    }

    void Use(Handle& h) {
        if (h == 0 || !m_used.insert(h).second)
            h = m_next++;
        m_used.insert(h);
    }

    void AssignHandles() {
        std::size_t count = m_d.objects.size() + 64;
        for (const Block& b : m_d.blocks)
            count += b.entities.size() + 3;
        m_used.reserve(count);
        // Handles that objects (kept raw) own are fixed; the rest must not collide with them.
        for (const Object& o : m_d.objects)
            m_used.insert(o.handle);
        m_next = std::max<Handle>(m_d.NextHandle(), 0x20);
        Tables& T = m_d.tables;
        auto table = [&](auto& t) {
            Use(t.handle);
            for (auto& r : t.records)
                Use(r.handle);
        };
        table(T.vports);
        table(T.linetypes);
        table(T.layers);
        table(T.styles);
        table(T.views);
        table(T.ucss);
        table(T.appids);
        table(T.dimstyles);
        Use(T.blockRecordTable);
        for (Block& b : m_d.blocks) {
            Use(b.recordHandle);
            Use(b.beginHandle);
            Use(b.endHandle);
            for (Entity& e : b.entities)
                UseEntity(e);
            if (m_reserved && b.IsModelSpace()) {
                m_p.reservedFrom = m_next;
                m_next += m_reserved;
            }
        }
    }

    void UseEntity(Entity& e) {
        Use(e.handle);
        if (auto* p = e.As<Polyline>()) {
            for (Vertex& v : p->vertices)
                Use(v.handle);
            Use(p->seqendHandle);
        }
        if (auto* i = e.As<Insert>()) {
            for (Entity& a : i->attribs)
                UseEntity(a);
            if (!i->attribs.empty())
                Use(i->seqendHandle);
        }
    }

    // Records that arrived without their data (a reader that knows only the
    // kind's name) cannot be written so that anyone reads them back.
    void DropHollowRecords() {
        auto hollow = [](const Tags& tags) {
            for (const Tag& t : tags)
                if (t.code != 5 && t.code != 102 && t.code != 330 && t.code != 360)
                    return false;
            return true;
        };
        for (Block& b : m_d.blocks)
            std::erase_if(b.entities, [&](const Entity& e) {
                const auto* u = e.As<UnknownEntity>();
                if (u && u->tags.empty()) {
                    m_p.hollow.push_back(u->dxfName);
                    return true;
                }
                return false;
            });
        std::erase_if(m_d.objects, [&](const Object& o) {
            if (o.dxfName != "ACDBPLACEHOLDER" && hollow(o.tags)) {
                m_p.hollow.push_back(o.dxfName);
                return true;
            }
            return false;
        });
    }

    // A dictionary entry without a name cannot be looked up and makes DXF
    // readers refuse the dictionary; the entry goes, the object it names stays.
    void DropNamelessEntries() {
        for (Object& o : m_d.objects) {
            if (o.dxfName != "DICTIONARY" && o.dxfName != "ACDBDICTIONARYWDFLT")
                continue;
            Tags kept;
            kept.reserve(o.tags.size());
            for (std::size_t i = 0; i < o.tags.size(); ++i) {
                const Tag& t = o.tags[i];
                if (t.code == 3 && t.value.empty() && i + 1 < o.tags.size() &&
                    (o.tags[i + 1].code == 350 || o.tags[i + 1].code == 360)) {
                    ++i;
                    continue;
                }
                kept.push_back(t);
            }
            o.tags = std::move(kept);
        }
    }

    // Objects owned by entities that the target version could not carry
    // (extension dictionaries, image reactors) go with them.
    void DropOrphanObjects() {
        if (m_d.objects.empty())
            return;
        // Alive: a handle in use or of an object, unless its object went (no copy of the
        // set of handles in use: it holds every entity's).
        std::unordered_set<Handle> objects, gone;
        for (const Object& o : m_d.objects)
            objects.insert(o.handle);
        auto alive = [&](Handle h) {
            return (m_used.count(h) || objects.count(h)) && !gone.count(h);
        };
        bool changed = true;
        while (changed) {
            changed = false;
            std::vector<Object> keep;
            keep.reserve(m_d.objects.size());
            for (Object& o : m_d.objects) {
                if (o.owner != 0 && !alive(o.owner) && &o != &m_d.objects.front()) {
                    gone.insert(o.handle);
                    m_p.unowned.push_back(o.dxfName);
                    changed = true;
                    continue;
                }
                keep.push_back(std::move(o));
            }
            m_d.objects = std::move(keep);
        }
    }

    Handle New() {
        Handle h = m_next++;
        m_used.insert(h);
        return h;
    }

    static Object MakeObject(std::string name, Handle h, Handle owner, Tags body) {
        Object o;
        o.dxfName = std::move(name);
        o.handle = h;
        o.owner = owner;
        o.tags = {{5, FormatHandle(h)}};
        if (owner) {
            o.tags.push_back({102, "{ACAD_REACTORS"});
            o.tags.push_back({330, FormatHandle(owner)});
            o.tags.push_back({102, "}"});
        }
        o.tags.push_back({330, FormatHandle(owner)});
        o.tags.insert(o.tags.end(), body.begin(), body.end());
        return o;
    }

    static Tags DictBody(const std::vector<std::pair<std::string, Handle>>& entries, bool hard) {
        Tags t = {{100, "AcDbDictionary"}, {281, 1}};
        if (hard)
            t = {{100, "AcDbDictionary"}, {280, 0}, {281, 1}};
        for (const auto& [k, h] : entries) {
            t.push_back({3, k});
            t.push_back({350, FormatHandle(h)});
        }
        return t;
    }

    static Tags LayoutBody(const std::string& name, int tab, Handle record, bool model) {
        Tags t = {{100, "AcDbPlotSettings"},
                  {1, ""},
                  {2, "none_device"},
                  {4, ""},
                  {6, ""},
                  {40, 0.0},
                  {41, 0.0},
                  {42, 0.0},
                  {43, 0.0},
                  {44, 0.0},
                  {45, 0.0},
                  {46, 0.0},
                  {47, 0.0},
                  {48, 0.0},
                  {49, 0.0},
                  {140, 0.0},
                  {141, 0.0},
                  {142, 1.0},
                  {143, 1.0},
                  {70, model ? 1712 : 688},
                  {72, 0},
                  {73, 0},
                  {74, 5},
                  {7, ""},
                  {75, 16},
                  {76, 0},
                  {77, 2},
                  {78, 300},
                  {147, 1.0},
                  {148, 0.0},
                  {149, 0.0},
                  {100, "AcDbLayout"},
                  {1, name},
                  {70, 1},
                  {71, tab},
                  {10, 0.0},
                  {20, 0.0},
                  {11, 12.0},
                  {21, 9.0},
                  {12, 0.0},
                  {22, 0.0},
                  {32, 0.0},
                  {14, 1e20},
                  {24, 1e20},
                  {34, 1e20},
                  {15, -1e20},
                  {25, -1e20},
                  {35, -1e20},
                  {146, 0.0},
                  {13, 0.0},
                  {23, 0.0},
                  {33, 0.0},
                  {16, 1.0},
                  {26, 0.0},
                  {36, 0.0},
                  {17, 0.0},
                  {27, 1.0},
                  {37, 0.0},
                  {76, 0},
                  {330, FormatHandle(record)}};
        return t;
    }

    const Object* FindObject(Handle h) const {
        for (const Object& o : m_d.objects)
            if (o.handle == h)
                return &o;
        return nullptr;
    }

    // Drawings from R12 or from scratch have no OBJECTS: build the root
    // dictionary, groups, layouts and the default plot style.
    void EnsureObjects() {
        bool haveRoot = !m_d.objects.empty() && m_d.objects.front().dxfName == "DICTIONARY";
        Block& ms = *m_d.FindBlock("*Model_Space");
        Block& ps = *m_d.FindBlock("*Paper_Space");
        if (haveRoot)
            return;
        m_d.objects.clear();
        // Layouts and plot styles came with 2000; R13/R14 have neither.
        const bool layouts2000 = m_v >= Version::AC1015;
        Handle root = New(), groups = New(), mlstyles = New(), standard = New();
        std::vector<std::pair<std::string, Handle>> rootEntries = {{"ACAD_GROUP", groups},
                                                                   {"ACAD_MLINESTYLE", mlstyles}};
        Handle layouts = 0, plotStyles = 0, normal = 0, model = 0, layout1 = 0;
        if (layouts2000) {
            layouts = New(), plotStyles = New(), normal = New(), model = New(), layout1 = New();
            rootEntries.insert(rootEntries.begin() + 1, {"ACAD_LAYOUT", layouts});
            rootEntries.push_back({"ACAD_PLOTSTYLENAME", plotStyles});
        }
        m_d.objects.push_back(MakeObject("DICTIONARY", root, 0, DictBody(rootEntries, false)));
        m_d.objects.push_back(MakeObject("DICTIONARY", groups, root, DictBody({}, false)));
        m_d.objects.push_back(
            MakeObject("DICTIONARY", mlstyles, root, DictBody({{"Standard", standard}}, false)));
        m_d.objects.push_back(MakeObject("MLINESTYLE", standard, mlstyles,
                                         {{100, "AcDbMlineStyle"},
                                          {2, "Standard"},
                                          {70, 0},
                                          {3, ""},
                                          {62, 256},
                                          {51, 90.0},
                                          {52, 90.0},
                                          {71, 2},
                                          {49, 0.5},
                                          {62, 256},
                                          {6, "BYLAYER"},
                                          {49, -0.5},
                                          {62, 256},
                                          {6, "BYLAYER"}}));
        if (layouts2000) {
            m_d.objects.push_back(
                MakeObject("DICTIONARY", layouts, root,
                           DictBody({{"Model", model}, {"Layout1", layout1}}, false)));
            Tags wd = DictBody({{"Normal", normal}}, false);
            wd.push_back({100, "AcDbDictionaryWithDefault"});
            wd.push_back({340, FormatHandle(normal)});
            m_d.objects.push_back(MakeObject("ACDBDICTIONARYWDFLT", plotStyles, root, wd));
            m_d.objects.push_back(MakeObject("ACDBPLACEHOLDER", normal, plotStyles, {}));
            m_d.objects.push_back(MakeObject("LAYOUT", model, layouts,
                                             LayoutBody("Model", 0, ms.recordHandle, true)));
            m_d.objects.push_back(MakeObject("LAYOUT", layout1, layouts,
                                             LayoutBody("Layout1", 1, ps.recordHandle, false)));
            ms.layout = model;
            ps.layout = layout1;
            for (Block& b : m_d.blocks)
                if (b.IsPaperSpace() && &b != &ps)
                    b.layout = 0; // no LAYOUT object for them
            for (Layer& l : m_d.tables.layers.records)
                l.plotStyle = FormatHandle(normal);
        }
        for (Block& b : m_d.blocks)
            for (Entity& e : b.entities)
                if (auto* m = e.As<MLine>()) {
                    m->styleHandle = standard;
                    m->styleName = "Standard";
                }
    }

    Prepared& m_p;
    Drawing& m_d;
    Version m_v;
    Handle m_reserved; // handles kept after the model space's for a streamed one
    std::unordered_set<Handle> m_used;
    Handle m_next = 1;
    int m_nextAnonymous = -1;
};

} // namespace

Prepared PrepareForWrite(const Drawing& src, Version v) {
    return PrepareForWrite(Drawing(src), v);
}

Prepared PrepareForWrite(Drawing&& src, Version v) {
    Prepared p;
    p.drawing = std::move(src);
    Preparer(p, v).Run();
    return p;
}

Prepared PrepareForStreaming(Drawing&& d, Version v, Handle entityHandles) {
    Prepared p;
    p.drawing = std::move(d);
    Preparer(p, v, entityHandles).Run();
    return p;
}

} // namespace cad

namespace cad {

std::vector<Entity> PrepareStreamed(Entity e, Prepared& p, Version v, Handle& next) {
    std::vector<Entity> out;
    if (const auto* u = e.As<UnknownEntity>(); u && u->tags.empty()) {
        p.hollow.push_back(u->dxfName);
        return out;
    }
    if (FitsAsIs(e, v)) {
        out.push_back(std::move(e));
    } else {
        out = DownConvert(e, v, p.dropped, p.names);
        if (!out.empty() && (out.size() != 1 || out[0].data.index() != e.data.index()))
            p.converted.push_back(ConversionName(e, v));
    }
    std::erase_if(out, [&](const Entity& x) {
        const auto* ins = x.As<Insert>();
        if (!ins || p.drawing.FindBlock(ins->blockName))
            return false;
        p.dropped.push_back("INSERT"); // an insert of a block not written cannot be read back
        return true;
    });
    const Tables& T = p.drawing.tables;
    auto mendStyle = [](std::string& style) {
        if (style.empty())
            style = "Standard";
    };
    std::function<void(Entity&)> mend = [&](Entity& x) {
        if (x.layer.empty())
            x.layer = "0";
        if (!x.linetype.empty() && !T.linetypes.Find(x.linetype)) {
            const std::string u = Upper(x.linetype);
            if (u != "BYLAYER" && u != "BYBLOCK")
                x.linetype.clear();
        }
        if (auto* t = x.As<Text>())
            mendStyle(t->style);
        if (auto* t = x.As<MText>())
            mendStyle(t->style);
        if (v == Version::AC1009)
            return;
        x.handle = next++;
        if (auto* pl = x.As<Polyline>()) {
            for (Vertex& vx : pl->vertices)
                vx.handle = next++;
            pl->seqendHandle = next++;
        }
        if (auto* ins = x.As<Insert>()) {
            for (Entity& a : ins->attribs) {
                mend(a);
                if (auto* t = a.As<Attrib>())
                    mendStyle(t->style);
            }
            ins->seqendHandle = ins->attribs.empty() ? 0 : next++;
        }
    };
    for (Entity& x : out)
        mend(x);
    return out;
}

} // namespace cad
