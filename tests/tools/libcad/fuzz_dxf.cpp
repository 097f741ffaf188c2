// Fuzz target: the DXF reader must reject or read any bytes, never crash or hang,
// and whatever it reads must be writable again.
#include <cad/DxfReader.h>
#include <cad/DxfWriter.h>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cad::Drawing d;
    cad::Status s = cad::ReadDxfBuffer(reinterpret_cast<const char*>(data), size, d);
    if (s.ok && size < 65536) {
        std::string out;
        cad::WriteDxfToString(d, out, {cad::Version::AC1009, false});
        cad::WriteDxfToString(d, out, {cad::Version::AC1032, true});
    }
    return 0;
}
