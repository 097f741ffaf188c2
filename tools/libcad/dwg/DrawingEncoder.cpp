// EncodeDrawing (WriterTypes.h): the plan, then every object of it encoded, the header and
// classes sections built and the note filled in.
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <variant>

#include "../src/TextCodec.h"
#include "ClassesWriter.h"
#include "DataStoreWriter.h"
#include "EntityWriter.h"
#include "StoredObjects.h"
#include "StyleObjects.h"
#include "TableWriters.h"
#include "TextCodec.h"
#include "WritePlan.h"
#include "acis/AcdsData.h"

namespace cad::dwg {
namespace {

struct BlockOut {
    std::vector<EncodedObject> objects; // the entities and what they carry
    std::vector<uint64_t> entities;     // handles of the entities written, in order
    std::vector<StoreBody> bodies;      // 2013+: what goes into the data store
};

// An object as its source stored it, in the type this file gives its kind.
// An entity up to 2000 names its neighbours in the block as `place` has them.
EntityEncoding Stored(const StoredDwgObject& s, const EncodeContext& ctx,
                      std::vector<EncodedObject>& out, const EntityPlace* place = nullptr) {
    EntityEncoding r;
    int type = StoredType(s.bytes, ctx.version);
    if (type >= 500)
        type = ctx.classType ? ctx.classType(s.dxfName) : 0;
    std::vector<uint8_t> bytes;
    if (type > 0)
        bytes =
            WithType(place ? WithLinks(s.bytes, ctx.version, place->prev, place->next) : s.bytes,
                     ctx.version, type, s.entity);
    if (bytes.empty()) {
        r.leftOut = s.dxfName + " (as stored)";
        return r;
    }
    out.push_back(EncodedObject{s.handle, std::move(bytes)});
    r.encoded = true;
    return r;
}

// The entities of one block in order. Up to 2000 each names its neighbours in the
// block, so an entity the encoders cannot write makes the block be encoded once more
// without it; the note counts the last pass and each entity left out once. Of each entity
// only how it went is kept (a byte), with the rare failures and notes apart: a block of a
// million entities would otherwise hold a result of a hundred bytes for each.
BlockOut EncodeBlockEntities(const Block& b, WritePlan& plan, const EncodeContext& ctx) {
    const int entmode = b.IsModelSpace() ? 2 : (b.name == "*Paper_Space" ? 1 : 0);
    std::vector<const Entity*> todo;
    todo.reserve(b.entities.size());
    for (const Entity& e : b.entities)
        todo.push_back(&e);
    ObjectWriter w(ctx);
    // Where each entity's note goes: notes[] below, or nowhere (left out).
    enum How : uint8_t { AsStored, Written, Converted, LeftOut };
    for (;;) {
        BlockOut out;
        out.objects.reserve(todo.size());
        out.entities.reserve(todo.size());
        std::vector<uint8_t> how;
        how.reserve(todo.size());
        std::vector<std::pair<size_t, EntityEncoding>> failed;
        std::vector<std::pair<size_t, std::vector<std::string>>> lost; // notes of encoded ones
        for (size_t i = 0; i < todo.size(); ++i) {
            EntityPlace place;
            place.owner = b.recordHandle;
            place.entmode = entmode;
            place.prev = i > 0 ? todo[i - 1]->handle : 0;
            place.next = i + 1 < todo.size() ? todo[i + 1]->handle : 0;
            // Encoded from what the model holds; what the encoders cannot write goes as
            // the source stored it, where it is of the target's version.
            const auto stored = plan.stored.find(todo[i]->handle);
            const auto* raw = todo[i]->As<UnknownEntity>();
            const bool hollow = raw && raw->tags.empty() && raw->modelerData.empty();
            EntityEncoding r;
            if (stored == plan.stored.end() || !hollow)
                r = EncodeEntity(*todo[i], place, w, out.objects);
            const bool asStored = stored != plan.stored.end() && !r.encoded;
            if (asStored)
                r = Stored(plan.drawing.storedDwg[stored->second], ctx, out.objects, &place);
            if (!r.encoded) {
                how.push_back(LeftOut);
                failed.emplace_back(i, std::move(r));
                continue;
            }
            out.entities.push_back(todo[i]->handle);
            how.push_back(asStored ? AsStored : r.convertedTo.empty() ? Written : Converted);
            if (!r.storedBody.empty())
                out.bodies.push_back({todo[i]->handle, std::move(r.storedBody)});
            if (!r.notes.empty())
                lost.emplace_back(i, std::move(r.notes));
        }
        for (const auto& [i, r] : failed) {
            ++plan.note.leftOut[r.leftOut.empty() ? todo[i]->DxfName() : r.leftOut];
            for (const std::string& n : r.notes)
                ++plan.note.leftOut[n];
            plan.Unplan(*todo[i]);
        }
        if (!failed.empty() && plan.version < Version::R2004) {
            std::vector<const Entity*> kept;
            for (size_t i = 0; i < todo.size(); ++i)
                if (how[i] != LeftOut)
                    kept.push_back(todo[i]);
            todo = std::move(kept);
            continue;
        }
        for (const auto& [i, notes] : lost)
            for (const std::string& n : notes)
                ++plan.note.leftOut[n];
        // Counted by kind and each kind named once: a name made and looked up per entity
        // costs a large block much of its encoding time. Kinds held by name go by name.
        std::map<std::string, std::size_t>* const notes[] = {&plan.note.stored, &plan.note.written,
                                                             &plan.note.converted};
        struct Tally {
            std::size_t count = 0;
            const Entity* one = nullptr;
        };
        std::array<std::array<Tally, std::size(notes)>, std::variant_size_v<EntityData>> tally{};
        for (size_t i = 0; i < todo.size(); ++i) {
            if (how[i] == LeftOut)
                continue;
            if (todo[i]->As<UnknownEntity>()) {
                ++(*notes[how[i]])[todo[i]->DxfName()];
                continue;
            }
            Tally& t = tally[todo[i]->data.index()][how[i]];
            ++t.count;
            t.one = todo[i];
        }
        for (const auto& kind : tally)
            for (size_t which = 0; which < std::size(notes); ++which)
                if (kind[which].count)
                    (*notes[which])[kind[which].one->DxfName()] += kind[which].count;
        return out;
    }
}

double HeaderNumber(const Drawing& d, const char* name) {
    const HeaderVar* h = d.FindHeader(name);
    return h && !h->values.empty() ? h->values.front().AsDouble() : 0;
}

} // namespace

bool EncodeDrawing(Drawing d, cad::Version target, EncodedDrawing& out, std::string& error) {
    const FileVersion* fv = FindFileVersion(target);
    if (!fv) {
        error = "DWG " + std::string(cad::VersionName(target)) + " is not written";
        return false;
    }
    WritePlan plan = MakeWritePlan(std::move(d), target);
    ClassRegistry classes(plan.version, plan.drawing);
    cad::TextEncoder text(CodePageName(plan.codePage));
    EncodeContext ctx = plan.Context(classes, &text);

    std::vector<BlockOut> blocks;
    std::vector<StoreBody> bodies;
    std::vector<BlockContents> contents(plan.drawing.blocks.size());
    std::unordered_map<uint64_t, size_t> blockOfRecord;
    for (size_t i = 0; i < plan.drawing.blocks.size(); ++i)
        blockOfRecord.emplace(plan.drawing.blocks[i].recordHandle, i);
    for (size_t i = 0; i < plan.drawing.blocks.size(); ++i) {
        Block& b = plan.drawing.blocks[i];
        blocks.push_back(EncodeBlockEntities(b, plan, ctx));
        contents[i].entities = blocks.back().entities;
        // Each block record lists the inserts of its block.
        for (const Entity& e : b.entities)
            if (const auto* ins = e.As<Insert>(); ins && plan.Planned(e.handle))
                if (auto it = blockOfRecord.find(plan.Find(RecordKind::Block, ins->blockName));
                    it != blockOfRecord.end())
                    contents[it->second].inserts.push_back(e.handle);
        // Encoded, the entities are not needed again: the drawing and its encoding are not
        // held whole at once.
        std::vector<Entity>().swap(b.entities);
    }
    std::vector<EncodedObject> objects;
    size_t count = plan.drawing.objects.size() + plan.drawing.storedDwg.size();
    for (const BlockOut& b : blocks)
        count += b.objects.size() + 2;
    objects.reserve(count + count / 32 + 1024); // the tables and records on top
    EncodeTables(plan, ctx, objects);
    EncodeBlockRecords(plan, ctx, contents, objects);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = plan.drawing.blocks[i];
        objects.push_back(EncodeBlockBegin(b, ctx));
        for (EncodedObject& o : blocks[i].objects)
            objects.push_back(std::move(o));
        std::vector<EncodedObject>().swap(blocks[i].objects);
        objects.push_back(EncodeBlockEnd(b, ctx));
        for (StoreBody& body : blocks[i].bodies)
            bodies.push_back(std::move(body));
    }
    blocks.clear();
    for (const Object& o : plan.drawing.objects) {
        const bool written = plan.Planned(o.handle) && EncodeObject(o, plan, ctx, classes, objects);
        if (plan.created.count(o.handle))
            continue; // made by the plan, not the source's
        ++(written ? plan.note.written : plan.note.leftOut)[ObjectNoteName(o.dxfName)];
        if (const std::string part = written ? StyleObjectPartsLeftOut(o, plan.version) : "";
            !part.empty())
            ++plan.note.leftOut[part];
    }
    for (const StoredDwgObject& s : plan.drawing.storedDwg)
        if (!s.entity && plan.stored.count(s.handle)) {
            const bool written = Stored(s, ctx, objects).encoded;
            ++(written ? plan.note.stored : plan.note.leftOut)[ObjectNoteName(s.dxfName)];
        }
    for (const EncodedObject& o : objects)
        classes.Count(StoredType(o.bytes, plan.version));

    out = EncodedDrawing{};
    out.version = plan.version;
    out.maintenance = fv->maintenance;
    out.codePage = plan.codePage;
    out.handseed = plan.handseed();
    out.header = WriteHeaderVarsSection(HeaderValuesOf(plan.drawing, plan, out.handseed),
                                        plan.version, fv->maintenance, plan.codePage);
    out.classes =
        WriteClassesSection(classes.classes(), plan.version, fv->maintenance, plan.codePage);
    out.objects = std::move(objects);
    // What a DXF source's store holds besides the bodies is not carried.
    for (const RawSection& s : plan.drawing.otherSections)
        if (s.name == "ACDSDATA")
            if (const size_t n = acis::OtherRecordsInAcdsData(s.tags))
                plan.note.leftOut["sections ACDSDATA (records other than bodies)"] += n;
    if (!bodies.empty())
        out.dataStore = DataStoreSection(std::move(bodies));
    out.roots = plan.roots;
    out.createDate = HeaderNumber(plan.drawing, "$TDCREATE");
    out.updateDate = HeaderNumber(plan.drawing, "$TDUPDATE");
    out.note = std::move(plan.note);
    return true;
}

} // namespace cad::dwg
