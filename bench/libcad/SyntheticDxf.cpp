// cad_synthetic_dxf <entities> <out.dxf>: writes the benches' mixed drawing as a 2018 DXF,
// the input of the read + write comparison at scale (compare.py --synthetic).
#include "SyntheticDrawing.h"
#include <cad/DxfWriter.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <entities> <out.dxf>\n", argv[0]);
        return 2;
    }
    const cad::Drawing d = bench::SyntheticDrawing(std::atoi(argv[1]));
    if (cad::Status s = cad::WriteDxf(d, argv[2], {cad::Version::AC1032, false}); !s) {
        std::fprintf(stderr, "%s: %s\n", argv[2], s.message.c_str());
        return 1;
    }
    return 0;
}
