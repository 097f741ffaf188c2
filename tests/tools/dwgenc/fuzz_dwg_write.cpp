// Fuzz target: whatever the DXF reader reads, the DWG writer writes as a file our reader
// reads back whole (no damaged object, no CRC fault) or refuses in one line; it never
// crashes or hangs.
#include <cad/DxfReader.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cad::Drawing d;
    if (size >= (1u << 18) || !cad::ReadDxfBuffer(reinterpret_cast<const char*>(data), size, d).ok)
        return 0;
    for (cad::Version v :
         {cad::Version::AC1009, cad::Version::AC1014, cad::Version::AC1015, cad::Version::AC1021, cad::Version::AC1032}) {
        std::vector<uint8_t> file;
        cad::dwg::WriteNote note;
        if (!cad::dwg::WriteDwgBuffer(d, v, file, note).ok)
            continue;
        cad::Drawing back;
        cad::dwg::ReadReport r;
        cad::Status st = cad::dwg::ReadDwgBuffer(file.data(), file.size(), back, r);
        if (!st.ok || r.crcErrors || r.damagedObjects || r.unreadableObjects ||
            !r.warnings.empty()) {
            std::fprintf(stderr,
                         "%s: written file reads back damaged (%s, %zu crc, %zu damaged, "
                         "%zu unreadable, %s)\n",
                         std::string(cad::VersionName(v)).c_str(), st.message.c_str(), r.crcErrors,
                         r.damagedObjects, r.unreadableObjects,
                         r.warnings.empty() ? "" : r.warnings.front().c_str());
            std::abort();
        }
    }
    return 0;
}
