// Writes every byte value 0..255 once, so that embedding is checked on binary data.
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    std::ofstream out(argv[1], std::ios::binary);
    for (int i = 0; i < 256; ++i) out.put(static_cast<char>(i));
    return out ? 0 : 1;
}
