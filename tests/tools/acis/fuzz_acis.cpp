// Fuzz target: modeler data of any bytes (text or binary form) parses or fails with a
// reason, its edges come out bounded, and each form converts to the other or says why.
#include "acis/AcisFile.h"
#include "acis/SabText.h"
#include "acis/SatText.h"
#include "acis/Wireframe.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    cad::acis::ParseResult p = cad::acis::ParseModelerData(in);
    if (p.file) {
        cad::acis::Edges e = cad::acis::EdgesOf(*p.file);
        if (e.edges.size() > p.file->records.size())
            __builtin_trap(); // at most one entity per edge record
        if (p.file->binary)
            cad::acis::ToSat(*p.file);
        else
            cad::acis::SatToSab(in);
    }
    return 0;
}
