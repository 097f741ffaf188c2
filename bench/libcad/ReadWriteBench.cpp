// cad_readwrite_bench <out-folder> <repeats> <file.dxf>...
// Reads each drawing and writes it back as DXF of its own version, `repeats`
// times, and prints "<file> <seconds per read+write>".
#include <cad/Cad.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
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
        for (int r = 0; r < repeats; ++r) {
            cad::Drawing d;
            if (cad::Status s = cad::ReadDxf(in, d); !s) {
                std::fprintf(stderr, "%s: %s\n", in.c_str(), s.message.c_str());
                return 1;
            }
            if (cad::Status s = cad::WriteDxf(d, out, {d.version, false}); !s) {
                std::fprintf(stderr, "%s: %s\n", out.c_str(), s.message.c_str());
                return 1;
            }
        }
        double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
        std::printf("%s %.6f\n", in.c_str(), sec);
    }
    return 0;
}
