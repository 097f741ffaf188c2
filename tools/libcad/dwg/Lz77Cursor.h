#pragma once
// The byte cursor both LZ77 decoders (R2004 and R2007) work with: compressed input
// read byte by byte, output written at `op`. Whatever would step past either end
// sets `bad` instead, so damaged data ends the decoding, never the program.
#include <cstddef>
#include <cstdint>

namespace cad::dwg {

struct Lz77Cursor {
    const uint8_t* in;
    size_t inSize;
    uint8_t* out;
    size_t outSize;
    uint8_t pastEnd = 0; // what reading past the input returns
    size_t ip = 0;
    size_t op = 0;
    bool bad = false;

    uint8_t Byte() {
        if (ip >= inSize) {
            bad = true;
            return pastEnd;
        }
        return in[ip++];
    }

    // Whether n more bytes can be taken from the input and put into the output.
    bool Fits(size_t n) {
        if (n > inSize - ip || n > outSize - op)
            bad = true;
        return !bad;
    }

    // Repeats `count` bytes that start `distance` bytes back in the output (they
    // may overlap what is being written).
    void CopyBack(size_t count, size_t distance) {
        if (distance == 0 || distance > op || count > outSize - op) {
            bad = true;
            return;
        }
        for (size_t i = 0; i < count; ++i, ++op)
            out[op] = out[op - distance];
    }
};

} // namespace cad::dwg
