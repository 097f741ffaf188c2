#include "W2dHistoryDecode.h"

namespace dwf::w2d {

bool HistoryDecode(std::string_view in, std::size_t limit, std::string& out, std::size_t& used,
                   std::string& error) {
    constexpr std::size_t History = 65536;
    out.clear();
    std::size_t at = 0;
    auto byte = [&](unsigned& v) {
        if (at >= in.size())
            return false;
        v = static_cast<unsigned char>(in[at++]);
        return true;
    };
    for (;;) {
        unsigned code = 0, extra = 0;
        if (!byte(code)) {
            error = "compressed data ends without its end code";
            return false;
        }
        if (code == 0)
            break;
        std::size_t literal = code & 0x0F, copy = code >> 4;
        if (literal == 15) {
            if (!byte(extra)) {
                error = "compressed data ends inside a run length";
                return false;
            }
            literal = 15 + extra;
        }
        if (literal > in.size() - at || out.size() + literal > limit) {
            error = "compressed data runs past its end or its size limit";
            return false;
        }
        out.append(in.substr(at, literal));
        at += literal;
        if (copy == 0)
            continue;
        if (copy == 15) {
            if (!byte(extra)) {
                error = "compressed data ends inside a run length";
                return false;
            }
            copy = 18 + extra;
        } else {
            copy += 3;
        }
        unsigned lo = 0, hi = 0;
        if (!byte(lo) || !byte(hi)) {
            error = "compressed data ends inside an offset";
            return false;
        }
        std::size_t offset = lo | hi << 8;
        // Offset 0 is the youngest byte of the output.
        if (offset >= out.size() || offset >= History || out.size() + copy > limit) {
            error = "compressed data refers back before its start or past its size limit";
            return false;
        }
        std::size_t from = out.size() - 1 - offset;
        for (std::size_t i = 0; i < copy; ++i)
            out += out[from + i]; // may overlap what it appends
    }
    used = at;
    return true;
}

} // namespace dwf::w2d
