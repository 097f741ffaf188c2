#include "CopyNote.h"

#include <algorithm>
#include <map>

namespace odcopy {

namespace {

using Counts = std::map<std::string, std::size_t>;

std::string List(const Counts& m) {
    std::string s;
    for (const auto& [k, n] : m)
        if (n > 0)
            s += (s.empty() ? "" : ", ") + k + " x" + std::to_string(n);
    return s;
}

constexpr std::string_view kExploded = " (exploded)";

// Conversions that took a kind apart into what it draws, apart from the others.
void SplitExploded(const Counts& converted, Counts& plain, Counts& exploded) {
    for (const auto& [kind, n] : converted) {
        if (kind.size() > kExploded.size() && kind.ends_with(kExploded))
            exploded[kind.substr(0, kind.size() - kExploded.size())] += n;
        else
            plain[kind] += n;
    }
}

// R12 has no objects section: all of the drawing's objects stay behind.
Counts ObjectsOf(const cad::Drawing& d) {
    Counts n;
    for (const cad::Object& o : d.objects)
        ++n[o.dxfName];
    return n;
}

// Entities the model keeps as their groups: with groups they are written as
// read, without any (a reader that knew only the kind) they cannot be.
void CountRaw(const cad::Drawing& d, Counts& raw, Counts& hollow) {
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            if (const auto* u = e.As<cad::UnknownEntity>())
                ++(u->tags.empty() ? hollow : raw)[u->dxfName];
}

void Clause(std::string& out, const std::string& head, const std::string& list) {
    if (!list.empty())
        out += (out.empty() ? "" : "; ") + head + list;
}

} // namespace

std::string DescribeReport(const cad::Drawing& d, const cad::DxfWriteReport& r, cad::Version v,
                           const cad::ReadNotes& notes, const Counts& leftOutByWriter) {
    Counts raw, hollowEntities;
    CountRaw(d, raw, hollowEntities);
    // What the writer could not encode, or wrote as another kind, is named in a
    // clause of its own ("3DSOLID (modeler data)" is a 3DSOLID).
    for (const Counts* told : {&leftOutByWriter, &r.converted})
        for (const auto& [kind, n] : *told)
            if (auto it = raw.find(kind.substr(0, kind.find(" ("))); it != raw.end())
                it->second -= std::min(it->second, n);
    // The writer's hollow records are entities and objects alike; entities
    // a version cannot hold are among its dropped ones instead.
    Counts hollowObjects = r.hollow;
    for (auto& [kind, n] : hollowEntities) {
        n = std::min(n, hollowObjects[kind]);
        hollowObjects[kind] -= n;
    }
    for (const auto& [kind, n] : r.dropped)
        if (auto it = raw.find(kind); it != raw.end())
            it->second -= std::min(it->second, n);
    // Proxies the reader made of application classes get a clause of their own, by class.
    std::size_t proxies = 0;
    for (const auto& [cls, n] : notes.keptAsProxy)
        proxies += n;
    if (auto it = raw.find("ACAD_PROXY_ENTITY"); it != raw.end())
        it->second -= std::min(it->second, proxies);
    for (const auto& [kind, n] : notes.undecodedObjects)
        hollowObjects[kind] += n;

    const std::string version(cad::VersionName(v));
    Counts converted, exploded;
    SplitExploded(r.converted, converted, exploded);
    std::string out;
    Clause(out, version + " converted ", List(converted));
    Clause(out, version + " exploded into what they draw: ", List(exploded));
    Clause(out, version + " cannot hold ", List(r.dropped));
    // Named, but not as content lost: an R12 file has no objects at all,
    // whatever program writes it.
    if (v == cad::Version::AC1009)
        if (const std::string objects = List(ObjectsOf(d)); !objects.empty())
            Clause(out, version + " has no objects section, not written: ", "objects " + objects);
    Clause(out, "kept raw as read: entities ", List(raw));
    Clause(out, "read as ACAD_PROXY_ENTITY with their graphics: entities ",
           List(notes.keptAsProxy));
    std::string undecoded = List(hollowEntities);
    if (!undecoded.empty())
        undecoded = "entities " + undecoded;
    if (const std::string objects = List(hollowObjects); !objects.empty())
        undecoded += (undecoded.empty() ? "objects " : ", objects ") + objects;
    Clause(out, "not decoded from the input, left out: ", undecoded);
    std::string partly;
    for (const std::string& r : notes.remarks)
        partly += (partly.empty() ? "" : ", ") + r;
    Clause(out, "read in part: ", partly);
    Clause(out, "", cad::DescribeDamage(notes));
    return out;
}

} // namespace odcopy

namespace odcopy {

std::string ListByKind(const std::map<std::string, std::size_t>& counts) {
    Counts entities, objects, records, sections;
    constexpr std::string_view kObjects = "objects ", kRecords = " records",
                               kSections = "sections ";
    for (const auto& [kind, n] : counts) {
        if (kind.starts_with(kObjects))
            objects[kind.substr(kObjects.size())] += n;
        else if (kind.starts_with(kSections)) // parts of a section the model keeps raw
            sections[kind.substr(kSections.size())] += n;
        else if (kind.ends_with(kRecords)) // "VIEW records": table records, neither of the others
            records[kind.substr(0, kind.size() - kRecords.size())] += n;
        else
            entities[kind] += n;
    }
    std::string s;
    for (const auto& [head, list] : {std::pair{"entities ", List(entities)},
                                     std::pair{"objects ", List(objects)},
                                     std::pair{"table records ", List(records)},
                                     std::pair{"sections ", List(sections)}})
        if (!list.empty())
            s += (s.empty() ? "" : ", ") + std::string(head) + list;
    return s;
}

} // namespace odcopy
