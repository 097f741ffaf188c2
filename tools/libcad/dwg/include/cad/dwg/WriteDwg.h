#pragma once
// Writing a drawing as DWG: R12, R13, R14, 2000, 2004, 2010, 2013 and 2018 files (AC1009,
// AC1012, AC1014, AC1015, AC1018, AC1024, AC1027, AC1032). 2007 (AC1021) is not written.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cad/Drawing.h"
#include "cad/Status.h"
#include "cad/Version.h"

namespace cad::dwg {

// What the note on stdout tells, per DXF kind name ("LWPOLYLINE", "MULTILEADER", "objects
// VISUALSTYLE" ...). Every entity or object of the source is counted in exactly one of
// `written` (as it was), `stored` (undecoded, as stored), `converted` (became kinds the target holds), `dropped` (the target
// version cannot hold it, nothing stands for it), `leftOut` (the writer cannot encode it)
// or `hollow` (the source holds nothing of it but its kind).
struct WriteNote {
    std::map<std::string, std::size_t> written;
    std::map<std::string, std::size_t> converted;
    std::map<std::string, std::size_t> dropped;
    std::map<std::string, std::size_t> leftOut;
    std::map<std::string, std::size_t> hollow;
    // Of a DWG source written in its own version: what its reader could not decode,
    // carried on as the source stored it (counted apart from `written`).
    std::map<std::string, std::size_t> stored;
    // Objects left out because nothing written owns them: their owner was left out
    // (the extension dictionaries and records of an object the writer cannot encode),
    // or the source gave them none.
    std::map<std::string, std::size_t> unowned;
};

// Whether `v` is a version this writer produces.
bool CanWriteDwg(cad::Version v);

// Writes `d` as a DWG of version `v`. The file appears complete or not at all (written
// under a temporary name in the same folder, then renamed); on failure no file is left
// and the status says why in one line. `note` gets what the version could not hold.
cad::Status WriteDwg(const cad::Drawing& d, cad::Version v, const std::string& path,
                     WriteNote& note);
// The same into memory.
cad::Status WriteDwgBuffer(const cad::Drawing& d, cad::Version v, std::vector<std::uint8_t>& out,
                           WriteNote& note);
// Both for a drawing the caller gives up: prepared where it is, not copied. `d` is moved from.
cad::Status WriteDwg(cad::Drawing&& d, cad::Version v, const std::string& path, WriteNote& note);
cad::Status WriteDwgBuffer(cad::Drawing&& d, cad::Version v, std::vector<std::uint8_t>& out,
                           WriteNote& note);

} // namespace cad::dwg
