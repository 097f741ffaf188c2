#include "CorpusSections.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "BitReader.h"
#include "ObjectMap.h"

namespace cad::dwg {

bool TakeApart(const std::vector<uint8_t>& file, EncodedDrawing& d, FileSections& s,
               std::string& error) {
    if (file.size() < 6)
        return false;
    const Version v =
        VersionFromMagic(std::string_view(reinterpret_cast<const char*>(file.data()), 6));
    const FileVersion* fv = FindFileVersion(v);
    if (!fv)
        return false;
    const std::span<const uint8_t> bytes(file);
    const bool read = fv->organisation == Organisation::Pages        ? ReadSectionsR2004(bytes, s, error)
                      : fv->organisation == Organisation::CodedPages ? ReadSectionsR2007(bytes, s, error)
                                                       : ReadSectionsR15(bytes, s, error);
    if (!read)
        return false;
    std::vector<MapEntry> map;
    std::vector<std::string> warnings;
    if (!ReadObjectMap(s.handles, map, error, warnings))
        return false;
    d.version = v;
    d.codePage = s.codePage;
    d.maintenance = s.maintenance;
    d.header = s.header;
    d.classes = s.classes;
    d.dataStore = s.dataStore;
    for (const MapEntry& e : map) {
        BitReader r(s.objects.data() + e.offset, s.objects.size() - std::size_t(e.offset), v);
        const std::size_t size = r.MS();
        if (v >= Version::R2010)
            r.UMC();
        const uint8_t* p = s.objects.data() + e.offset;
        d.objects.push_back({e.handle, std::vector<uint8_t>(p, p + r.bitPos() / 8 + size + 2)});
        d.handseed = std::max(d.handseed, e.handle + 1);
    }
    return true;
}

} // namespace cad::dwg
