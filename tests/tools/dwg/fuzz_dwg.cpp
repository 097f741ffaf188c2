// Feeds arbitrary bytes to the DWG reader: it must return, never crash or hang.
#include <cstddef>
#include <cstdint>

#include "cad/dwg/ReadDwg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cad::Drawing d;
    cad::dwg::ReadReport report;
    cad::Status st = cad::dwg::ReadDwgBuffer(data, size, d, report);
    if (!st && st.message.empty())
        __builtin_trap(); // a failure must say why
    return 0;
}
