#include "Lz77R2007.h"

#include <array>
#include <utility>
#include <vector>

#include "Lz77Cursor.h"

namespace cad::dwg {
namespace {

// Literal runs are stored with their bytes shuffled in blocks; for a run of
// n bytes (1..32) these are the (count, source index) pieces in output order.
using Piece = std::pair<int, int>;
const std::vector<Piece> kOrder[33] = {
    {},
    {{1, 0}},
    {{1, 1}, {1, 0}},
    {{1, 2}, {1, 1}, {1, 0}},
    {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
    {{1, 4}, {4, 0}},
    {{1, 5}, {4, 1}, {1, 0}},
    {{2, 5}, {4, 1}, {1, 0}},
    {{4, 0}, {4, 4}},
    {{1, 8}, {8, 0}},
    {{1, 9}, {8, 1}, {1, 0}},
    {{2, 9}, {8, 1}, {1, 0}},
    {{4, 8}, {8, 0}},
    {{1, 12}, {4, 8}, {8, 0}},
    {{1, 13}, {4, 9}, {8, 1}, {1, 0}},
    {{2, 13}, {4, 9}, {8, 1}, {1, 0}},
    {{8, 8}, {8, 0}},
    {{8, 9}, {1, 8}, {8, 0}},
    {{1, 17}, {16, 1}, {1, 0}},
    {{3, 16}, {16, 0}},
    {{4, 16}, {16, 0}},
    {{1, 20}, {4, 16}, {16, 0}},
    {{2, 20}, {4, 16}, {16, 0}},
    {{3, 20}, {4, 16}, {16, 0}},
    {{8, 16}, {16, 0}},
    {{8, 17}, {1, 16}, {16, 0}},
    {{1, 25}, {8, 17}, {1, 16}, {16, 0}},
    {{2, 25}, {8, 17}, {1, 16}, {16, 0}},
    {{4, 24}, {8, 16}, {16, 0}},
    {{1, 28}, {4, 24}, {8, 16}, {16, 0}},
    {{2, 28}, {4, 24}, {8, 16}, {16, 0}},
    {{1, 30}, {4, 26}, {8, 18}, {16, 2}, {2, 0}},
    {{16, 16}, {16, 0}},
};

// A piece of 2, 3, 4, 8 or 16 bytes is itself copied by its own row.
void CopyShuffled(const uint8_t* src, int n, uint8_t* dst) {
    if (n == 1) {
        *dst = *src;
        return;
    }
    for (const auto& [count, from] : kOrder[n]) {
        CopyShuffled(src + from, count, dst);
        dst += count;
    }
}

struct State : Lz77Cursor {
    size_t LiteralLength(uint8_t opcode) {
        size_t length = size_t(opcode) + 8;
        if (length == 0x17) {
            size_t n = Byte();
            length += n;
            if (n == 0xFF) {
                do {
                    n = Byte();
                    n |= size_t(Byte()) << 8;
                    length += n;
                } while (n == 0xFFFF && !bad && length <= outSize);
            }
        }
        return length;
    }

    void Literal(size_t n) {
        if (!Fits(n))
            return;
        while (n >= 32) {
            CopyShuffled(in + ip, 32, out + op);
            ip += 32;
            op += 32;
            n -= 32;
        }
        if (n > 0) {
            CopyShuffled(in + ip, int(n), out + op);
            ip += n;
            op += n;
        }
    }

    void Instructions(uint8_t& opcode, size_t& offset, size_t& length) {
        switch (opcode >> 4) {
        case 0:
            length = size_t(opcode & 0xF) + 0x13;
            offset = Byte();
            opcode = Byte();
            length += (opcode >> 3) & 0x10;
            offset += (size_t(opcode & 0x78) << 5) + 1;
            break;
        case 1:
            length = size_t(opcode & 0xF) + 3;
            offset = Byte();
            opcode = Byte();
            offset += (size_t(opcode & 0xF8) << 5) + 1;
            break;
        case 2:
            offset = Byte();
            offset |= size_t(Byte()) << 8;
            length = opcode & 7;
            if (!(opcode & 8)) {
                opcode = Byte();
                length += opcode & 0xF8;
            } else {
                ++offset;
                length += size_t(Byte()) << 3;
                opcode = Byte();
                length += (size_t(opcode & 0xF8) << 8) + 0x100;
            }
            break;
        default:
            length = opcode >> 4;
            offset = opcode & 15;
            opcode = Byte();
            offset += (size_t(opcode & 0xF8) << 1) + 1;
            break;
        }
    }
};

} // namespace

bool DecompressR2007(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                     std::string& error) {
    State s{{in, inSize, out, outSize}};
    size_t length = 0;
    uint8_t opcode = s.Byte();
    if ((opcode >> 4) == 2) {
        // Two bytes after the opcode are skipped; the next gives the first run.
        s.ip = 3;
        length = s.Byte() & 7;
    }
    while (!s.bad && s.ip < inSize) {
        if (length == 0)
            length = s.LiteralLength(opcode);
        s.Literal(length);
        if (s.bad || s.ip >= inSize)
            break;
        opcode = s.Byte();
        size_t offset = 0;
        s.Instructions(opcode, offset, length);
        for (;;) {
            s.CopyBack(length, offset);
            if (s.bad)
                break;
            length = opcode & 7;
            if (length != 0 || s.ip >= inSize)
                break;
            opcode = s.Byte();
            if ((opcode >> 4) == 0)
                break;
            if ((opcode >> 4) == 15)
                opcode &= 15;
            s.Instructions(opcode, offset, length);
        }
    }
    if (s.bad) {
        error = "compressed data is malformed";
        return false;
    }
    return true;
}

void LiteralOrder(int n, uint8_t (&from)[32]) {
    uint8_t identity[32];
    for (int i = 0; i < 32; ++i)
        identity[i] = uint8_t(i);
    CopyShuffled(identity, n, from);
}

} // namespace cad::dwg
