#include "Lz77.h"

#include <cstring>

#include "Lz77Cursor.h"

namespace cad::dwg {
namespace {

struct Decoder : Lz77Cursor {
    // Literal length: returns the count; when the byte is an opcode it is
    // handed back through opcode.
    size_t LiteralLength(uint8_t& opcode) {
        uint8_t b = Byte();
        if (b == 0) {
            size_t total = 0x0F;
            for (;;) {
                b = Byte();
                if (bad)
                    return 0;
                if (b != 0) {
                    total += b;
                    break;
                }
                total += 0xFF;
                if (total > outSize) {
                    bad = true;
                    return 0;
                }
            }
            opcode = 0;
            return total + 3;
        }
        if (b < 0x10) {
            opcode = 0;
            return size_t(b) + 3;
        }
        opcode = b;
        return 0;
    }

    size_t LongCount() {
        size_t total = 0;
        for (;;) {
            uint8_t b = Byte();
            if (bad)
                return 0;
            if (b != 0)
                return total + b;
            total += 0xFF;
            if (total > outSize) {
                bad = true;
                return 0;
            }
        }
    }

    void TwoByteOffset(size_t& offset, size_t& lit) {
        uint8_t first = Byte();
        uint8_t second = Byte();
        offset = size_t(first >> 2) | (size_t(second) << 6);
        lit = first & 3;
    }

    void CopyLiteral(size_t n) {
        if (n == 0 || !Fits(n))
            return;
        std::memcpy(out + op, in + ip, n);
        ip += n;
        op += n;
    }
};

} // namespace

bool DecompressR2004(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                     std::string& error) {
    // Past the input it reads the end opcode, so that decoding stops there.
    Decoder d{{in, inSize, out, outSize, 0x11}};
    uint8_t opcode = 0;
    size_t lit = d.LiteralLength(opcode);
    d.CopyLiteral(lit);
    while (!d.bad) {
        if (opcode == 0)
            opcode = d.Byte();
        if (d.bad || opcode == 0x11)
            break;
        size_t count = 0, offset = 0;
        lit = 0;
        if (opcode == 0x10) {
            count = d.LongCount() + 9;
            d.TwoByteOffset(offset, lit);
            offset += 0x3FFF;
        } else if (opcode >= 0x12 && opcode <= 0x1F) {
            count = size_t(opcode & 0x0F) + 2;
            d.TwoByteOffset(offset, lit);
            offset += 0x3FFF;
        } else if (opcode == 0x20) {
            count = d.LongCount() + 0x21;
            d.TwoByteOffset(offset, lit);
        } else if (opcode >= 0x21 && opcode <= 0x3F) {
            count = size_t(opcode) - 0x1E;
            d.TwoByteOffset(offset, lit);
        } else if (opcode >= 0x40) {
            count = size_t((opcode & 0xF0) >> 4) - 1;
            uint8_t op2 = d.Byte();
            offset = (size_t(op2) << 2) | size_t((opcode & 0x0C) >> 2);
            lit = opcode & 3;
        } else {
            d.bad = true;
            break;
        }
        // The offset counts back from the byte before the current one.
        d.CopyBack(count, offset + 1);
        opcode = 0;
        if (lit == 0)
            lit = d.LiteralLength(opcode);
        d.CopyLiteral(lit);
    }
    if (d.bad) {
        error = "compressed data is malformed at " + std::to_string(d.ip) + "/" +
                std::to_string(inSize) + " out " + std::to_string(d.op) + "/" +
                std::to_string(outSize);
        return false;
    }
    return true;
}

} // namespace cad::dwg
