// cad_readwrite_bench <out-folder> <repeats> <file.dxf>...
// Reads each drawing and writes it back as DXF of its own version, `repeats`
// times, and prints "<file> <seconds per read+write> <model MB>": the model is the heap
// the read drawing holds (live allocations once the reader is done).
#include <cad/Cad.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>

// Live heap: small blocks plus the large ones malloc maps on their own.
static std::size_t HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <out-folder> <repeats> <file.dxf>...\n", argv[0]);
        return 2;
    }
    std::string outDir = argv[1];
    int repeats = std::max(1, std::atoi(argv[2]));
    for (int i = 3; i < argc; ++i) {
        std::string in = argv[i];
        std::string out = outDir + "/" + in.substr(in.find_last_of('/') + 1);
        auto t0 = std::chrono::steady_clock::now();
        double modelMB = 0;
        for (int r = 0; r < repeats; ++r) {
            const std::size_t before = HeapBytes();
            cad::Drawing d;
            if (cad::Status s = cad::ReadDxf(in, d); !s) {
                std::fprintf(stderr, "%s: %s\n", in.c_str(), s.message.c_str());
                return 1;
            }
            modelMB = double(HeapBytes() - before) / (1024.0 * 1024.0);
            const cad::Version v = d.version;
            if (cad::Status s = cad::WriteDxf(std::move(d), out, {v, false}); !s) {
                std::fprintf(stderr, "%s: %s\n", out.c_str(), s.message.c_str());
                return 1;
            }
        }
        double sec =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
        std::printf("%s %.6f %.1f\n", in.c_str(), sec, modelMB);
    }
    return 0;
}
