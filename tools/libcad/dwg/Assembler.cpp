#include "Assembler.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>
#include <utility>

#include "ObjectReader.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

class Builder {
  public:
    Builder(DecodedFile& f, Drawing& d, ReadReport& r) : m_f(f), m_d(d), m_r(r) {}

    void Run() {
        m_d = Drawing{};
        m_d.version = ModelVersion(m_f.version);
        m_d.codepage = CodePageName(m_f.codePage);
        Header();
        Classes();
        TableRecords();
        Blocks();
        Objects();
        m_d.ModelSpace();
        m_d.PaperSpace();
    }

  private:
    // Objects other than entities (an entity's handle finds nothing here).
    const DwgObject* Find(uint64_t h) const { return m_f.FindObject(h); }
    DwgObject* Find(uint64_t h) { return m_f.FindObject(h); }
    std::string NameOf(uint64_t h) const {
        const DwgObject* o = Find(h);
        return o ? o->name : std::string();
    }

    static cad::Version ModelVersion(dwg::Version v) {
        switch (v) {
        case dwg::Version::R13:
            return cad::Version::AC1012;
        case dwg::Version::R14:
            return cad::Version::AC1014;
        case dwg::Version::R2000:
            return cad::Version::AC1015;
        case dwg::Version::R2004:
            return cad::Version::AC1018;
        case dwg::Version::R2007:
            return cad::Version::AC1021;
        case dwg::Version::R2010:
            return cad::Version::AC1024;
        case dwg::Version::R2013:
            return cad::Version::AC1027;
        default:
            return cad::Version::AC1032;
        }
    }

    void SetPoint(const char* name, const Point3& p) {
        m_d.SetHeader(name, {Tag(10, p.x), Tag(20, p.y), Tag(30, p.z)});
    }
    void SetPoint2(const char* name, const Point2& p) {
        m_d.SetHeader(name, {Tag(10, p.x), Tag(20, p.y)});
    }

    void Header() {
        const HeaderVars& h = m_f.header;
        m_d.SetHeader("$ACADVER", {Tag(1, std::string(VersionName(m_f.version)))});
        m_d.SetHeader("$DWGCODEPAGE", {Tag(3, m_d.codepage)});
        if (!h.valid)
            return;
        // Every variable the file stores; those below are the reader's own reading.
        auto recordName = [&](uint64_t handle) {
            const DwgObject* o = Find(handle);
            if (!o)
                return std::string();
            return o->kind == DwgObject::Kind::BlockHeader ? BlockName(*o, h) : o->name;
        };
        for (cad::HeaderVar& v : HeaderVarsOfValues(h.values, m_f.version, recordName))
            m_d.SetHeader(v.name, std::move(v.values));
        SetPoint("$INSBASE", h.insBase);
        SetPoint("$EXTMIN", h.extMin);
        SetPoint("$EXTMAX", h.extMax);
        SetPoint2("$LIMMIN", h.limMin);
        SetPoint2("$LIMMAX", h.limMax);
        m_d.SetHeader("$FILLMODE", {Tag(70, h.fillMode ? 1 : 0)});
        m_d.SetHeader("$LTSCALE", {Tag(40, h.ltScale)});
        m_d.SetHeader("$TEXTSIZE", {Tag(40, h.textSize)});
        if (std::string n = NameOf(h.textStyle); !n.empty())
            m_d.SetHeader("$TEXTSTYLE", {Tag(7, n)});
        if (std::string n = NameOf(h.cLayer); !n.empty())
            m_d.SetHeader("$CLAYER", {Tag(8, n)});
        if (std::string n = NameOf(h.cLtype); !n.empty())
            m_d.SetHeader("$CELTYPE", {Tag(6, n)});
        m_d.SetHeader("$CELTSCALE", {Tag(40, h.celtScale)});
        if (std::string n = NameOf(h.dimStyle); !n.empty())
            m_d.SetHeader("$DIMSTYLE", {Tag(2, n)});
        m_d.SetHeader("$DIMSCALE", {Tag(40, h.dimScale)});
        m_d.SetHeader("$LUNITS", {Tag(70, h.lUnits)});
        m_d.SetHeader("$LUPREC", {Tag(70, h.lUPrec)});
        m_d.SetHeader("$AUNITS", {Tag(70, h.aUnits)});
        m_d.SetHeader("$AUPREC", {Tag(70, h.aUPrec)});
        m_d.SetHeader("$ANGBASE", {Tag(50, Deg(h.angBase))});
        m_d.SetHeader("$ANGDIR", {Tag(70, h.angDir ? 1 : 0)});
        m_d.SetHeader("$PDMODE", {Tag(70, h.pdMode)});
        m_d.SetHeader("$PDSIZE", {Tag(40, h.pdSize)});
        m_d.SetHeader("$TILEMODE", {Tag(70, h.tileMode ? 1 : 0)});
        m_d.SetHeader("$TDCREATE", {Tag(40, h.tdCreate)});
        m_d.SetHeader("$TDUPDATE", {Tag(40, h.tdUpdate)});
        m_d.SetHeader("$HANDSEED", {Tag(5, FormatHandle(h.handSeed))});
        if (m_f.version >= dwg::Version::R2000) {
            m_d.SetHeader("$CELWEIGHT", {Tag(370, h.celWeight)});
            m_d.SetHeader("$LWDISPLAY", {Tag(290, h.lwDisplay ? 1 : 0)});
            m_d.SetHeader("$INSUNITS", {Tag(70, h.insUnits)});
            if (!h.fingerprintGuid.empty())
                m_d.SetHeader("$FINGERPRINTGUID", {Tag(2, h.fingerprintGuid)});
            if (!h.versionGuid.empty())
                m_d.SetHeader("$VERSIONGUID", {Tag(2, h.versionGuid)});
        }
        SetPoint("$PINSBASE", h.pInsBase);
        SetPoint("$PEXTMIN", h.pExtMin);
        SetPoint("$PEXTMAX", h.pExtMax);
        SetPoint2("$PLIMMIN", h.pLimMin);
        SetPoint2("$PLIMMAX", h.pLimMax);
    }

    void Classes() {
        for (const auto& c : m_f.classes) {
            cad::ClassDef cd;
            cd.tags = {Tag(1, c.dxfName),           Tag(2, c.cppName),
                       Tag(3, c.appName),           Tag(90, c.proxyFlags),
                       Tag(91, c.instances),        Tag(280, c.wasZombie ? 1 : 0),
                       Tag(281, c.isEntity ? 1 : 0)};
            m_d.classes.push_back(std::move(cd));
        }
    }

    // Records of one table in the order of their control object, then any
    // record the control object does not list (damaged control).
    std::vector<const DwgObject*> Records(DwgObject::Kind kind, int type, uint64_t control) {
        std::vector<const DwgObject*> out;
        std::unordered_set<uint64_t> seen;
        if (const DwgObject* c = Find(control))
            for (uint64_t h : c->owned)
                if (const DwgObject* o = Find(h);
                    o && o->kind == kind && o->type == type && seen.insert(h).second)
                    out.push_back(o);
        for (const auto& o : m_f.objects)
            if (o.kind == kind && o.type == type && seen.insert(o.handle).second)
                out.push_back(&o);
        return out;
    }

    template <class R> void Common(R& rec, const DwgObject& o) {
        rec.handle = o.handle;
        rec.owner = o.owner;
        rec.name = o.name;
        rec.flags = o.flags;
        rec.xdata = Xdata(o.eed);
        if (o.xdict)
            rec.appData = {Tag(102, "{ACAD_XDICTIONARY"), Tag(360, FormatHandle(o.xdict)),
                           Tag(102, "}")};
    }

    void TableRecords() {
        const HeaderVars& h = m_f.header;
        cad::Tables& t = m_d.tables;
        t.layers.handle = h.layerControl;
        t.linetypes.handle = h.ltypeControl;
        t.styles.handle = h.styleControl;
        t.dimstyles.handle = h.dimstyleControl;
        t.vports.handle = h.vportControl;
        t.views.handle = h.viewControl;
        t.ucss.handle = h.ucsControl;
        t.appids.handle = h.appidControl;
        t.blockRecordTable = h.blockControl;
        for (const DwgObject* o : Records(DwgObject::Kind::Linetype, 57, h.ltypeControl)) {
            Linetype lt = o->record ? o->record->linetype : Linetype{};
            Common(lt, *o);
            t.linetypes.records.push_back(std::move(lt));
        }
        for (const DwgObject* o : Records(DwgObject::Kind::Layer, 51, h.layerControl)) {
            Layer l = o->record ? o->record->layer : Layer{};
            Common(l, *o);
            std::string lt = NameOf(o->ltypeH);
            l.linetype = lt.empty() ? "Continuous" : lt;
            if (o->plotStyleH)
                l.plotStyle = FormatHandle(o->plotStyleH);
            t.layers.records.push_back(std::move(l));
        }
        for (const DwgObject* o : Records(DwgObject::Kind::TextStyle, 53, h.styleControl)) {
            TextStyle s = o->record ? o->record->style : TextStyle{};
            Common(s, *o);
            t.styles.records.push_back(std::move(s));
        }
        for (const DwgObject* o : Records(DwgObject::Kind::DimStyle, 69, h.dimstyleControl)) {
            DimStyle s;
            Common(s, *o);
            s.extra = o->tags;
            t.dimstyles.records.push_back(std::move(s));
        }
        auto generic = [&](Table<GenericRecord>& tab, int type, uint64_t control) {
            for (const DwgObject* o : Records(DwgObject::Kind::GenericRecord, type, control)) {
                GenericRecord g;
                Common(g, *o);
                g.extra = o->tags; // the view values of VIEW, UCS and VPORT
                tab.records.push_back(std::move(g));
            }
        };
        generic(t.vports, 65, h.vportControl);
        generic(t.views, 61, h.viewControl);
        generic(t.ucss, 63, h.ucsControl);
        generic(t.appids, 67, h.appidControl);
    }

    // Children (vertices, attributes, block entities) in stored order: the
    // owner's list (R2004+) or every object owned by it between first and
    // last (handle order, as the older files link them).
    // Only entities are placed, so only they are gathered; the chain passes through the
    // block and sequence ends as well.
    std::vector<DecodedEntity*> Children(const std::vector<uint64_t>& owned, uint64_t firstH,
                                         uint64_t lastH, uint64_t owner) {
        std::vector<DecodedEntity*> out;
        if (!owned.empty()) {
            for (uint64_t h : owned)
                if (DecodedEntity* o = m_f.FindEntity(h))
                    out.push_back(o);
            return out;
        }
        if (!firstH)
            return out;
        // Older files chain the children from first to last.
        std::unordered_set<uint64_t> seen;
        uint64_t lastGathered = 0;
        bool gathered = false;
        for (uint64_t h = firstH; h != 0 && seen.insert(h).second;) {
            uint64_t itsOwner = 0, next = 0;
            DecodedEntity* e = m_f.FindEntity(h);
            if (e) {
                itsOwner = e->owner;
                next = e->nextH;
            } else if (const DwgObject* o = Find(h); o && o->kind != DwgObject::Kind::Unread) {
                itsOwner = o->owner;
                next = o->nextH;
            } else {
                break;
            }
            if (itsOwner == owner || itsOwner == 0) {
                if (e)
                    out.push_back(e);
                lastGathered = h;
                gathered = true;
            }
            if (h == lastH)
                break;
            h = next;
        }
        // A broken chain: whatever else names this owner, in handle order.
        if (!gathered || lastGathered != lastH) {
            std::unordered_set<uint64_t> have;
            for (DecodedEntity* o : out)
                have.insert(o->handle);
            if (auto it = m_children.find(owner); it != m_children.end())
                for (DecodedEntity* o : it->second)
                    if (!have.count(o->handle))
                        out.push_back(o);
        }
        return out;
    }
    std::vector<DecodedEntity*> Children(const DwgObject& parent, uint64_t owner) {
        return Children(parent.owned, parent.firstH, parent.lastH, owner);
    }
    std::vector<DecodedEntity*> Children(const DecodedEntity& parent) {
        const DecodedEntity::Rare& l = parent.Links();
        return Children(l.owned, l.firstH, l.lastH, parent.handle);
    }

    void Blocks() {
        for (auto& o : m_f.entities)
            if (o.owner)
                m_children[o.owner].push_back(&o);
        for (auto& [k, v] : m_children)
            std::sort(v.begin(), v.end(),
                      [](DecodedEntity* a, DecodedEntity* b) { return a->handle < b->handle; });

        const HeaderVars& h = m_f.header;
        for (const DwgObject* bh : Records(DwgObject::Kind::BlockHeader, 49, h.blockControl)) {
            Block& b = m_d.AddBlock(BlockName(*bh, h));
            b.recordHandle = bh->handle;
            b.beginHandle = bh->blockBeginH;
            b.endHandle = bh->blockEndH;
            b.flags = bh->flags & ~64;
            b.base = bh->base;
            b.xrefPath = bh->xrefPath;
            b.description = bh->description;
            b.layout = bh->layoutH;
            b.insertUnits = bh->insertUnits;
            b.explodable = bh->explodable;
            b.scalable = bh->scalable;
            b.recordXdata = Xdata(bh->eed);
            if (DwgObject* be = Find(bh->blockBeginH))
                b.layer = LayerName(*be);
            std::vector<DecodedEntity*> ents;
            if (!bh->owned.empty() || bh->firstH) {
                ents = Children(*bh, bh->handle);
            } else if (bh->handle == h.modelSpace || bh->handle == h.paperSpace) {
                // Layout entities of older files have no owner handle: the
                // entity mode tells the space.
                int mode = bh->handle == h.modelSpace ? 2 : 1;
                for (auto& o : m_f.entities)
                    if (!o.isVertex && o.entmode == mode)
                        ents.push_back(&o);
                if (auto it = m_children.find(bh->handle); it != m_children.end())
                    for (DecodedEntity* o : it->second)
                        ents.push_back(o);
            }
            std::vector<DecodedEntity*> taken;
            std::vector<EntityStage::Slot> slots;
            for (DecodedEntity* e : ents) {
                if (e->isVertex || e->placed)
                    continue;
                e->placed = true;
                if (e->type == 2)
                    continue; // attributes travel with their INSERT
                taken.push_back(e);
                slots.push_back(e->slot);
            }
            if (m_f.stage.TakeAll(slots, b.entities)) {
                for (size_t k = 0; k < taken.size(); ++k) {
                    Finish(b.entities[k], *taken[k], bh->handle);
                    KeepStoredEntity(*taken[k], b, k);
                }
            } else {
                b.entities.reserve(taken.size()); // room once: doubling would leave up to half
                for (DecodedEntity* e : taken) {
                    b.entities.push_back(MakeEntity(*e, bh->handle));
                    KeepStoredEntity(*e, b, b.entities.size() - 1);
                }
            }
        }
        // Entities of the layouts that no block record lists (older files
        // whose record lacks the entity range) go by their entity mode.
        for (auto& o : m_f.entities) {
            if (o.isVertex || o.type == 2 || o.placed)
                continue;
            if (o.entmode == 2 || o.entmode == 1) {
                Block& b = o.entmode == 2 ? m_d.ModelSpace() : m_d.PaperSpace();
                o.placed = true;
                b.entities.push_back(MakeEntity(o, b.recordHandle));
                KeepStoredEntity(o, b, b.entities.size() - 1);
            } else {
                ++m_r.orphanEntities; // its owner does not list it
            }
        }
        // Viewports of the active layout are numbered in order; the others
        // are off (DXF groups 68/69), as the writing program exports them.
        for (auto& b : m_d.blocks) {
            int n = 0;
            for (auto& e : b.entities)
                if (auto* vp = e.As<Viewport>()) {
                    vp->id = vp->status = b.name == "*Paper_Space" ? ++n : 0;
                }
            m_r.entities += b.entities.size();
        }
    }

    // The BLOCK entity carries the full name (anonymous blocks keep only
    // their prefix, layouts a shared name, in the record).
    std::string BlockName(const DwgObject& bh, const HeaderVars& h) const {
        if (bh.handle == h.modelSpace)
            return "*Model_Space";
        if (bh.handle == h.paperSpace)
            return "*Paper_Space";
        if (const DwgObject* b = Find(bh.blockBeginH);
            b && b->kind == DwgObject::Kind::BlockBegin && !b->name.empty())
            return b->name;
        return bh.name;
    }

    template <class O> std::string LayerName(const O& o) const {
        std::string n = NameOf(o.layerH);
        return n.empty() ? "0" : n;
    }

    // Takes the decoded entity over: each entity is placed once.
    Entity MakeEntity(DecodedEntity& o, uint64_t owner) {
        Entity e = m_f.stage.Take(o.slot);
        Finish(e, o, owner);
        return e;
    }

    // The names and parts of a staged entity, wherever it now is.
    void Finish(Entity& e, DecodedEntity& o, uint64_t owner) {
        const DecodedEntity::Rare& links = o.Links();
        e.handle = o.handle;
        e.owner = o.owner ? o.owner : owner;
        e.layer = LayerName(o);
        if (o.ltypeFlags == 1)
            e.linetype = "ByBlock";
        else if (o.ltypeFlags == 2)
            e.linetype = "Continuous";
        else if (o.ltypeFlags == 3)
            e.linetype = NameOf(o.ltypeH);
        if (links.plotStyleH)
            e.plotStyle = FormatHandle(links.plotStyleH);
        if (links.materialH)
            e.material = FormatHandle(links.materialH);
        if (const DwgObject* book = links.bookColorH ? Find(links.bookColorH) : nullptr)
            for (const Tag& t : book->tags)
                if (t.code == 430)
                    e.color.bookName = t.value;
        e.xdata = Xdata(links.eed);
        {
            Tags reactors;
            for (uint64_t r : links.reactors)
                if (InModel(r))
                    reactors.push_back(Tag(330, FormatHandle(r)));
            if (!reactors.empty()) {
                e.appData.push_back(Tag(102, "{ACAD_REACTORS"));
                e.appData.insert(e.appData.end(), reactors.begin(), reactors.end());
                e.appData.push_back(Tag(102, "}"));
            }
            if (links.xdict) {
                e.appData.push_back(Tag(102, "{ACAD_XDICTIONARY"));
                e.appData.push_back(Tag(360, FormatHandle(links.xdict)));
                e.appData.push_back(Tag(102, "}"));
            }
        }
        if (o.damaged)
            ++m_r.damagedObjects;
        std::string style = NameOf(o.styleH);
        if (auto* t = e.As<Text>()) {
            if (!style.empty())
                t->style = style;
        } else if (auto* a = e.As<AttDef>()) {
            if (!style.empty())
                a->style = style;
        } else if (auto* at = e.As<Attrib>()) {
            if (!style.empty())
                at->style = style;
        } else if (auto* m = e.As<MText>()) {
            if (!style.empty())
                m->style = style;
        } else if (auto* ml = e.As<MLine>()) {
            const DwgObject* st = Find(o.styleH);
            if (st && st->decoded) {
                ml->styleName = st->name;
                ml->styleHandle = st->handle;
            } else {
                ml->styleHandle = 0; // the writer goes by the name
            }
        } else if (auto* ins = e.As<Insert>()) {
            if (DwgObject* b = Find(o.blockH))
                ins->blockName = BlockName(*b, m_f.header);
            ins->seqendHandle = links.seqendH;
            for (DecodedEntity* a : Children(o))
                if (a->type == 2)
                    ins->attribs.push_back(MakeEntity(*a, o.handle));
        } else if (auto* p = e.As<Polyline>()) {
            p->seqendHandle = links.seqendH;
            for (DecodedEntity* v : Children(o))
                if (v->isVertex) {
                    Vertex vx = v->Links().vertex;
                    if (o.type == 15) {
                        vx.position.z = p->elevation;
                    } else if (o.type == 16) {
                        vx.flags |= 32;
                    } else if (o.type == 30) {
                        vx.flags |= 64;
                    } else if (o.type == 29) {
                        if (!(vx.flags & 128))
                            vx.flags |= 64 | 128;
                    }
                    p->vertices.push_back(vx);
                }
        } else if (auto* d = e.As<Dimension>()) {
            if (DwgObject* b = Find(o.blockH))
                d->blockName = BlockName(*b, m_f.header);
            std::string ds = NameOf(links.dimstyleH);
            if (!ds.empty())
                d->style = ds;
        } else if (auto* l = e.As<Leader>()) {
            std::string ds = NameOf(links.dimstyleH);
            if (!ds.empty())
                l->style = ds;
        } else if (auto* u = e.As<UnknownEntity>()) {
            // Kinds kept as their groups leave the names of their block (2)
            // and dimension style (3) to be filled in here.
            bool block = o.blockH != 0, style = links.dimstyleH != 0;
            for (Tag& t : u->tags) {
                if (t.code == 2 && block) {
                    if (DwgObject* b = Find(o.blockH))
                        t.value = BlockName(*b, m_f.header);
                    block = false;
                } else if (t.code == 3 && style) {
                    t.value = NameOf(links.dimstyleH);
                    style = false;
                }
            }
            if (u->dxfName == "ACAD_TABLE")
                NameTextStyles(u->tags);
            ++m_r.unknownEntities[u->dxfName.empty() ? std::to_string(o.type) : u->dxfName];
            if (u->dxfName == "ACAD_PROXY_ENTITY" && links.dxfName != u->dxfName)
                ++m_r.keptAsProxy[links.dxfName];
        }
    }

    // Objects the model can carry whole: dictionaries and placeholders.
    static bool Emitted(const DwgObject& o) {
        return o.kind == DwgObject::Kind::Dictionary || o.dxfName == "ACDBPLACEHOLDER" || o.decoded;
    }

    // A dictionary entry is kept when what it names is in the model.
    bool InModel(uint64_t h) const {
        if (m_f.FindEntity(h))
            return true;
        const DwgObject* t = Find(h);
        if (!t)
            return false;
        if (Emitted(*t))
            return true;
        return t->kind != DwgObject::Kind::OtherObject && t->kind != DwgObject::Kind::Layout &&
               t->kind != DwgObject::Kind::Unread;
    }

    StoredDwgObject Stored(std::string dxfName, uint64_t handle, uint64_t owner,
                           std::vector<std::uint8_t>& bytes) const {
        StoredDwgObject s;
        s.version = m_d.version;
        s.dxfName = std::move(dxfName);
        s.handle = handle;
        s.owner = owner;
        s.bytes = std::move(bytes);
        return s;
    }

    // An entity placed at `at` in `b` that the model holds nothing of but its kind.
    void KeepStoredEntity(DecodedEntity& o, const Block& b, size_t at) {
        if (!o.rare || o.rare->stored.empty())
            return;
        StoredDwgObject s = Stored(o.rare->dxfName, o.handle, b.recordHandle, o.rare->stored);
        s.entity = true;
        s.after = at > 0 ? b.entities[at - 1].handle : 0;
        m_d.storedDwg.push_back(std::move(s));
    }

    // Objects not decoded, as stored; the dictionaries that name them say by which entry.
    std::unordered_map<uint64_t, size_t> KeepStoredObjects() {
        std::unordered_map<uint64_t, size_t> at;
        for (auto& o : m_f.objects) {
            if (o.stored.empty() || o.kind == DwgObject::Kind::Entity)
                continue;
            at.emplace(o.handle, m_d.storedDwg.size());
            m_d.storedDwg.push_back(Stored(o.dxfName, o.handle, o.owner, o.stored));
        }
        return at;
    }

    void Objects() {
        const std::unordered_map<uint64_t, size_t> stored = KeepStoredObjects();
        for (const auto& o : m_f.objects) {
            if (o.kind == DwgObject::Kind::Unread) {
                ++m_r.unreadableObjects;
                continue;
            }
            if (!o.error.empty() && o.kind != DwgObject::Kind::Entity)
                ++m_r.damagedObjects;
            if (o.kind == DwgObject::Kind::Layout || o.kind == DwgObject::Kind::OtherObject) {
                if (!Emitted(o)) {
                    ++m_r.undecodedObjects[o.dxfName.empty() ? std::to_string(o.type) : o.dxfName];
                    continue;
                }
            } else if (o.kind != DwgObject::Kind::Dictionary) {
                continue;
            }
            Object ob;
            ob.dxfName = o.kind == DwgObject::Kind::Dictionary ? "DICTIONARY" : o.dxfName;
            ob.handle = o.handle;
            ob.owner = o.owner;
            ob.tags.push_back(Tag(5, FormatHandle(o.handle)));
            Tags reactors;
            for (uint64_t r : o.reactors)
                if (InModel(r))
                    reactors.push_back(Tag(330, FormatHandle(r)));
            if (!reactors.empty()) {
                ob.tags.push_back(Tag(102, "{ACAD_REACTORS"));
                ob.tags.insert(ob.tags.end(), reactors.begin(), reactors.end());
                ob.tags.push_back(Tag(102, "}"));
            }
            if (o.xdict && InModel(o.xdict)) {
                ob.tags.push_back(Tag(102, "{ACAD_XDICTIONARY"));
                ob.tags.push_back(Tag(360, FormatHandle(o.xdict)));
                ob.tags.push_back(Tag(102, "}"));
            }
            ob.tags.push_back(Tag(330, FormatHandle(o.owner)));
            ob.tags.insert(ob.tags.end(), o.tags.begin(), o.tags.end());
            if (o.type == 73)
                NameLinetypes(ob.tags, o.names);
            if (o.dxfName == "TABLESTYLE")
                NameTextStyles(ob.tags);
            if (o.dxfName == "GROUP")
                for (uint64_t h : o.owned)
                    if (InModel(h))
                        ob.tags.push_back(Tag(340, FormatHandle(h)));
            if (o.kind == DwgObject::Kind::Dictionary) {
                ob.tags.push_back(Tag(100, "AcDbDictionary"));
                if (m_f.version >= dwg::Version::R2000) {
                    if (o.insertUnits)
                        ob.tags.push_back(Tag(280, o.insertUnits));
                    ob.tags.push_back(Tag(281, o.flags));
                }
                bool hard = o.insertUnits != 0;
                const std::vector<std::pair<std::string, std::string>> extNames = ExtendedNames(o);
                for (size_t i = 0; i < o.names.size() && i < o.owned.size(); ++i) {
                    // An entry without a name cannot be looked up; DXF readers refuse it.
                    if (o.names[i].empty())
                        continue;
                    if (!InModel(o.owned[i])) {
                        if (auto it = stored.find(o.owned[i]); it != stored.end()) {
                            StoredDwgObject& s = m_d.storedDwg[it->second];
                            s.dictionary = o.handle;
                            s.entry = FullName(extNames, o.names[i]);
                            s.hardOwned = hard;
                        }
                        continue;
                    }
                    ob.tags.push_back(Tag(3, FullName(extNames, o.names[i])));
                    ob.tags.push_back(Tag(hard ? 360 : 350, FormatHandle(o.owned[i])));
                }
            }
            for (const Tag& t : Xdata(o.eed))
                ob.tags.push_back(t);
            m_d.objects.push_back(std::move(ob));
        }
    }

    // R13 keeps names upper-case and stores the names as they were given in a
    // round-trip record of the object's extension dictionary ("EXTNAMES", then
    // 1 stored / 2 given pairs). Readers look entries up by the given name
    // (the plot-style dictionary's "Normal").
    std::vector<std::pair<std::string, std::string>> ExtendedNames(const DwgObject& o) const {
        std::vector<std::pair<std::string, std::string>> out;
        const DwgObject* xd = Find(o.xdict);
        if (!xd || xd->kind != DwgObject::Kind::Dictionary)
            return out;
        for (size_t i = 0; i < xd->names.size() && i < xd->owned.size(); ++i) {
            const DwgObject* rec =
                xd->names[i] == "ACAD_XREC_ROUNDTRIP" ? Find(xd->owned[i]) : nullptr;
            if (!rec || rec->dxfName != "XRECORD")
                continue;
            bool inNames = false;
            for (size_t k = 0; k < rec->tags.size(); ++k) {
                const Tag& t = rec->tags[k];
                if (t.code == 102)
                    inNames = t.value == "EXTNAMES";
                else if (inNames && t.code == 1 && k + 1 < rec->tags.size() &&
                         rec->tags[k + 1].code == 2)
                    out.emplace_back(t.value, rec->tags[k + 1].value);
            }
        }
        return out;
    }
    static const std::string&
    FullName(const std::vector<std::pair<std::string, std::string>>& extNames,
             const std::string& stored) {
        for (const auto& [from, to] : extNames)
            if (from == stored && !to.empty())
                return to;
        return stored;
    }

    // A table style's rows name their text style (7), stored by handle.
    void NameTextStyles(Tags& tags) const {
        for (Tag& t : tags)
            if (t.code == 7)
                t.value = NameOf(ParseHandle(t.value));
    }

    // MLINESTYLE lines name their linetype by table index or by handle.
    void NameLinetypes(Tags& tags, const std::vector<std::string>& refs) const {
        size_t k = 0;
        for (Tag& t : tags) {
            if (t.code != 6 || k >= refs.size())
                continue;
            const std::string& ref = refs[k++];
            std::string name;
            if (ref[0] == 'h') {
                name = NameOf(ParseHandle(ref.substr(1)));
            } else {
                int index = std::atoi(ref.c_str() + 1);
                const auto& lts = m_d.tables.linetypes.records;
                if (index == 32767)
                    name = "BYLAYER";
                else if (index == 32766)
                    name = "BYBLOCK";
                else if (index >= 0 && size_t(index) < lts.size())
                    name = lts[size_t(index)].name;
            }
            if (name == "ByLayer" || name == "ByBlock")
                name = name == "ByLayer" ? "BYLAYER" : "BYBLOCK"; // as DXF spells them here
            if (!name.empty())
                t.value = name;
        }
    }

    // Extended data into DXF groups (1001 application, then 1000.. items).
    Tags Xdata(const std::vector<EedBlock>& eed) const {
        Tags out;
        for (const EedBlock& b : eed) {
            std::string app = NameOf(b.appHandle);
            out.push_back(Tag(1001, app.empty() ? FormatHandle(b.appHandle) : app));
            DecodeEed(b.bytes, out);
        }
        return out;
    }

    void DecodeEed(const std::vector<uint8_t>& d, Tags& out) const {
        size_t p = 0;
        auto need = [&](size_t n) { return p + n <= d.size(); };
        auto dbl = [&]() {
            double v;
            std::memcpy(&v, &d[p], 8);
            p += 8;
            return v;
        };
        while (p < d.size()) {
            int code = d[p++];
            switch (code) {
            case 0: {
                if (m_f.version >= dwg::Version::R2007) {
                    if (!need(2))
                        return;
                    size_t n = size_t(d[p] | (d[p + 1] << 8));
                    p += 2;
                    if (!need(n * 2))
                        return;
                    out.push_back(Tag(1000, Utf16ToUtf8(&d[p], n)));
                    p += n * 2;
                } else {
                    if (!need(3))
                        return;
                    size_t n = d[p];
                    p += 3;
                    if (!need(n))
                        return;
                    out.push_back(Tag(1000, CodePageToUtf8(std::string(d.begin() + long(p),
                                                                       d.begin() + long(p + n)),
                                                           m_f.codePage)));
                    p += n;
                }
                break;
            }
            case 2:
                if (!need(1))
                    return;
                out.push_back(Tag(1002, d[p++] ? "}" : "{"));
                break;
            case 3:
            case 5: {
                if (!need(8))
                    return;
                uint64_t h = 0;
                for (int i = 0; i < 8; ++i)
                    h = (h << 8) | d[p + size_t(i)];
                p += 8;
                // A layer (1003) is stored by its handle but given by its name.
                std::string layer = code == 3 ? NameOf(h) : std::string();
                out.push_back(Tag(1000 + code, layer.empty() ? FormatHandle(h) : layer));
                break;
            }
            case 4: {
                if (!need(1))
                    return;
                size_t n = d[p++];
                if (!need(n))
                    return;
                static const char* kHex = "0123456789ABCDEF";
                std::string hex;
                for (size_t i = 0; i < n; ++i) {
                    hex += kHex[d[p + i] >> 4];
                    hex += kHex[d[p + i] & 15];
                }
                p += n;
                out.push_back(Tag(1004, hex));
                break;
            }
            case 10:
            case 11:
            case 12:
            case 13: {
                if (!need(24))
                    return;
                double x = dbl(), y = dbl(), z = dbl();
                out.push_back(Tag(1000 + code, x));
                out.push_back(Tag(1010 + code, y));
                out.push_back(Tag(1020 + code, z));
                break;
            }
            case 40:
            case 41:
            case 42:
                if (!need(8))
                    return;
                out.push_back(Tag(1000 + code, dbl()));
                break;
            case 70:
                if (!need(2))
                    return;
                out.push_back(Tag(1070, int(int16_t(d[p] | (d[p + 1] << 8)))));
                p += 2;
                break;
            case 71:
                if (!need(4))
                    return;
                out.push_back(Tag(
                    1071, int(int32_t(uint32_t(d[p]) | (uint32_t(d[p + 1]) << 8) |
                                      (uint32_t(d[p + 2]) << 16) | (uint32_t(d[p + 3]) << 24)))));
                p += 4;
                break;
            default:
                return; // unknown item: the rest of this block cannot be framed
            }
        }
    }

    DecodedFile& m_f;
    Drawing& m_d;
    ReadReport& m_r;
    std::unordered_map<uint64_t, std::vector<DecodedEntity*>> m_children;
};

} // namespace

bool DecodedFile::Add(DwgObject&& o) {
    const bool entity = o.kind == DwgObject::Kind::Entity;
    const Place at{std::uint32_t(entity ? entities.size() : objects.size()), entity};
    if (!byHandle.try_emplace(o.handle, at).second)
        return false;
    if (entity)
        entities.push_back(SplitEntity(std::move(o), stage));
    else
        objects.push_back(std::move(o));
    return true;
}

DwgObject* DecodedFile::FindObject(uint64_t h) {
    auto it = h ? byHandle.find(h) : byHandle.end();
    return it == byHandle.end() || it->second.entity ? nullptr : &objects[it->second.index];
}

DecodedEntity* DecodedFile::FindEntity(uint64_t h) {
    auto it = h ? byHandle.find(h) : byHandle.end();
    return it == byHandle.end() || !it->second.entity ? nullptr : &entities[it->second.index];
}

void Assemble(DecodedFile& f, Drawing& out, ReadReport& report) {
    Builder(f, out, report).Run();
}

} // namespace cad::dwg
