#include "cad/dwg/ReadDwg.h"

#include <algorithm>
#include <fstream>

#include "Assembler.h"
#include "FileSections.h"
#include "ObjectMap.h"
#include "ObjectReader.h"
#include "Pre13Read.h"
#include "acis/DataStore.h"
#include "acis/ModelerData.h"

namespace cad::dwg {
namespace {

// Larger files are refused rather than read into memory.
constexpr std::uintmax_t kMaxFileSize = 1ull << 31;

// Damage here leaves nothing to trust: the drawing's settings, the classes of its
// custom objects, where its objects lie.
bool Vital(const std::string& warning) {
    for (const char* part : {"AcDb:Header", "AcDb:Classes", "AcDb:Handles", "header variables",
                             "classes", "object map"})
        if (warning.rfind(part, 0) == 0)
            return true;
    return false;
}

// 2013+: a modeler entity's body is in the data store, under the entity's handle.
void AttachStoredBodies(std::span<const uint8_t> section, DecodedFile& f, ReadReport& report) {
    acis::StoredBodies stored = acis::ReadDataStore(section);
    if (stored.damaged)
        report.warnings.push_back("data store: " + std::to_string(stored.damaged) +
                                  " damaged records of modeler bodies");
    if (stored.others)
        report.remarks.push_back(
            "data store: " + std::to_string(stored.others) +
            " records other than modeler bodies (a layout's thumbnail) not read");
    for (auto& [handle, data] : stored.byHandle) {
        DecodedEntity* e = f.FindEntity(handle);
        Entity* staged = e ? f.stage.At(e->slot) : nullptr;
        auto* u = staged ? staged->As<UnknownEntity>() : nullptr;
        if (!u || !acis::IsModelerKind(u->dxfName) || !u->modelerData.empty())
            continue;
        // After the subclass marker: the revision id and the history the entity gave.
        Tags tags = {Tag(100, "AcDbModelerGeometry"), Tag(70, 1)};
        const bool marked = !u->tags.empty() && u->tags.front().code == 100 &&
                            u->tags.front().value == "AcDbModelerGeometry";
        tags.insert(tags.end(), u->tags.begin() + (marked ? 1 : 0), u->tags.end());
        u->tags = std::move(tags);
        u->modelerData = std::move(data);
    }
}

// 2013+: a modeler entity the data store gave no body is damage, never a sound empty solid.
void CountBodiesMissing(DecodedFile& f, ReadReport& report) {
    size_t missing = 0;
    for (const DecodedEntity& d : f.entities) {
        const Entity* staged = f.stage.At(d.slot);
        if (const auto* u = staged ? staged->As<UnknownEntity>() : nullptr;
            u && acis::IsModelerKind(u->dxfName) && u->modelerData.empty())
            ++missing;
    }
    if (missing)
        report.warnings.push_back("data store: " + std::to_string(missing) +
                                  " modeler entities without their body");
}

// Map entries whose object offset an earlier entry (in map order) already gave: one object
// is read once. Sorted, not hashed: a million objects made the hash set a tenth of a read.
std::vector<bool> RepeatedOffsets(const std::vector<MapEntry>& map, size_t limit) {
    std::vector<std::pair<int64_t, size_t>> byOffset;
    byOffset.reserve(map.size());
    for (size_t i = 0; i < map.size(); ++i)
        if (map[i].offset >= 0 && size_t(map[i].offset) < limit)
            byOffset.emplace_back(map[i].offset, i);
    std::sort(byOffset.begin(), byOffset.end());
    std::vector<bool> repeated(map.size(), false);
    for (size_t k = 1; k < byOffset.size(); ++k)
        if (byOffset[k].first == byOffset[k - 1].first)
            repeated[byOffset[k].second] = true;
    return repeated;
}

Status Decode(std::span<const uint8_t> file, DecodedFile& f, ReadReport& report) {
    if (file.size() < 6)
        return Status::Error("file too short for a DWG drawing");
    f.version = VersionFromMagic(std::string_view(reinterpret_cast<const char*>(file.data()), 6));
    if (f.version == Version::Unknown) {
        std::string magic(reinterpret_cast<const char*>(file.data()), 6);
        magic.resize(magic.find('\0') == std::string::npos ? magic.size() : magic.find('\0'));
        std::string_view old = OldRelease(magic);
        if (!old.empty())
            return Status::Error("old DWG version " + magic + " (" + std::string(old) +
                                 ", before R13) cannot be read yet");
        return Status::Error("unsupported DWG version " + magic);
    }
    report.version = VersionName(f.version);
    FileSections s;
    s.version = f.version;
    std::string err;
    bool ok = false;
    if (f.version <= Version::R2000)
        ok = ReadSectionsR15(file, s, err);
    else if (f.version == Version::R2007)
        ok = ReadSectionsR2007(file, s, err);
    else
        ok = ReadSectionsR2004(file, s, err);
    report.warnings.insert(report.warnings.end(), s.warnings.begin(), s.warnings.end());
    if (!ok)
        return Status::Error(err);
    f.codePage = s.codePage;

    if (!ReadHeaderVars(s.header, f.version, s.maintenance, s.codePage, f.header, err,
                        report.warnings))
        report.warnings.push_back(err); // tables are still found through their objects
    if (!ReadClasses(s.classes, f.version, s.maintenance, s.codePage, f.classes, err,
                     report.warnings))
        report.warnings.push_back(err);
    std::vector<MapEntry> map;
    if (!ReadObjectMap(s.handles, map, err, report.warnings))
        return Status::Error(err);
    // Read once: only the objects are needed from here on.
    for (std::vector<uint8_t>* done : {&s.header, &s.classes, &s.handles})
        std::vector<uint8_t>().swap(*done);
    for (const std::string& w : report.warnings)
        if (Vital(w))
            return Status::Error("damaged DWG file: " + w);

    ObjectReader reader(f.version, s.codePage, f.classes);
    // Objects take at least four bytes each; a longer map is damage.
    if (map.size() > s.objects.size() / 4 + 16)
        return Status::Error("object map lists more objects than the file can hold");
    f.byHandle.reserve(map.size());
    const std::vector<bool> repeated = RepeatedOffsets(map, s.objects.size());
    for (size_t i = 0; i < map.size(); ++i) {
        const MapEntry& e = map[i];
        if (e.offset < 0 || size_t(e.offset) >= s.objects.size() || repeated[i]) {
            ++report.unreadableObjects;
            continue;
        }
        bool crcOk = true;
        DwgObject o = reader.Read(s.objects, size_t(e.offset), crcOk);
        if (!crcOk) {
            // What fails its CRC never passes for sound: left out, and named.
            ++report.crcErrors;
            ++report.damagedLeftOut[o.dxfName.empty() ? "object of type " + std::to_string(o.type)
                                                      : o.dxfName];
            o = DwgObject{};
        }
        if (o.handle != e.handle && o.kind != DwgObject::Kind::Unread) {
            // The map and the object disagree: trust neither.
            o = DwgObject{};
        }
        o.handle = e.handle;
        // A 2013+ modeler entity's bytes say that the data store holds its body, which a
        // written file carries only when it was read: it goes from what the model holds or
        // is left out, named, never as stored.
        const auto* u = o.entity.As<UnknownEntity>();
        const bool bodyInStore =
            s.version >= Version::R2013 && u && acis::IsModelerKind(u->dxfName);
        if (NotDecoded(o) && !bodyInStore && o.storedLength <= s.objects.size() - size_t(e.offset))
            o.stored.assign(s.objects.begin() + e.offset,
                            s.objects.begin() + e.offset + long(o.storedLength));
        f.Add(std::move(o)); // a later duplicate in the map is dropped: the first stands
    }
    report.objects = map.size();
    if (!s.dataStore.empty())
        AttachStoredBodies(s.dataStore, f, report);
    if (s.version >= Version::R2013)
        CountBodiesMissing(f, report);
    if (f.objects.empty() && f.entities.empty())
        return Status::Error("no object of the drawing could be read");
    return Status::Ok();
}

} // namespace

Status ReadDwgBuffer(const std::uint8_t* data, std::size_t size, Drawing& out, ReadReport& report) {
    report = ReadReport{};
    try {
        std::string_view magic(reinterpret_cast<const char*>(data), std::min<size_t>(size, 6));
        if (std::optional<Pre13Version> old = Pre13VersionFromMagic(magic)) {
            report.version = std::string(magic);
            return ReadPre13(std::span<const uint8_t>(data, size), *old, magic, out, report);
        }
        DecodedFile f;
        Status st = Decode(std::span<const uint8_t>(data, size), f, report);
        if (!st)
            return st;
        Assemble(f, out, report);
        return Status::Ok();
    } catch (const std::bad_alloc&) {
        return Status::Error("out of memory while reading the drawing");
    } catch (const std::exception& e) {
        return Status::Error(std::string("damaged drawing: ") + e.what());
    }
}

Status ReadDwg(const std::string& path, Drawing& out, ReadReport& report) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Status::Error("cannot open input file: " + path);
    in.seekg(0, std::ios::end);
    std::streamoff len = in.tellg();
    if (len < 0)
        return Status::Error("cannot read input file: " + path);
    if (std::uintmax_t(len) > kMaxFileSize)
        return Status::Error("input file is too large: " + path);
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    if (len > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), len))
        return Status::Error("cannot read input file: " + path);
    return ReadDwgBuffer(bytes.data(), bytes.size(), out, report);
}

Status ReadDwg(const std::string& path, Drawing& out) {
    ReadReport report;
    return ReadDwg(path, out, report);
}

} // namespace cad::dwg
