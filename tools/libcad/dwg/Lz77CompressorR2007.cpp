#include "Lz77CompressorR2007.h"

#include <array>

#include "Lz77Matcher.h"
#include "Lz77R2007.h"

namespace cad::dwg {
namespace {

constexpr std::size_t kWindow = 0xFFFF;
constexpr std::size_t kMaxMatch = 0x100 + 0xFFFF;
constexpr std::size_t kFirstRun = 8; // the opcode of a leading run counts from eight

struct Orders {
    std::array<std::array<uint8_t, 32>, 33> from{};
    Orders() {
        for (int n = 1; n <= 32; ++n) {
            uint8_t f[32];
            LiteralOrder(n, f);
            std::copy(f, f + n, from[n].begin());
        }
    }
};

class Writer {
  public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}

    // The length opcode of a run of eight literals or more.
    void RunLength(std::size_t n) {
        if (n < 0x17) {
            m_out.push_back(uint8_t(n - 8));
            return;
        }
        m_out.push_back(0x0F);
        std::size_t rest = n - 0x17;
        if (rest < 0xFF) {
            m_out.push_back(uint8_t(rest));
            return;
        }
        m_out.push_back(0xFF);
        rest -= 0xFF;
        for (;; rest -= 0xFFFF) {
            std::size_t chunk = rest < 0xFFFF ? rest : 0xFFFF;
            m_out.push_back(uint8_t(chunk));
            m_out.push_back(uint8_t(chunk >> 8));
            if (chunk < 0xFFFF)
                break;
        }
    }

    void Literals(const uint8_t* p, std::size_t n) {
        static const Orders orders;
        while (n > 0) {
            const std::size_t block = n < 32 ? n : 32;
            const auto& from = orders.from[block];
            const std::size_t at = m_out.size();
            m_out.resize(at + block);
            for (std::size_t i = 0; i < block; ++i)
                m_out[at + from[i]] = p[i];
            p += block;
            n -= block;
        }
    }

    // A back reference; `next` (0..7) is the count of literals that follow, `afterLiterals`
    // whether literals precede it (after a reference, opcodes 0x0_ announce literals and
    // the short 0x0_ reference is written as 0xF_; 0xF_ as a two-byte reference of 15
    // bytes is only read after literals).
    void Match(const Lz77Match& m, std::size_t next, bool afterLiterals) {
        const std::size_t len = m.length, o = m.distance - 1;
        const uint8_t low = uint8_t(next);
        if (len >= 3 && len <= (afterLiterals ? 15u : 14u) && o < 0x200) {
            m_out.push_back(uint8_t((len << 4) | (o & 0xF)));
            m_out.push_back(uint8_t(((o >> 4) << 3) | low));
        } else if (len >= 3 && len <= 18 && o < 0x2000) {
            m_out.push_back(uint8_t(0x10 | (len - 3)));
            m_out.push_back(uint8_t(o));
            m_out.push_back(uint8_t(((o >> 8) << 3) | low));
        } else if (len >= 19 && len <= 50 && o < 0x1000) {
            const std::size_t x = len - 19;
            m_out.push_back(uint8_t((afterLiterals ? 0x00 : 0xF0) | (x & 0xF)));
            m_out.push_back(uint8_t(o));
            m_out.push_back(uint8_t((x & 0x10 ? 0x80 : 0) | ((o >> 8) << 3) | low));
        } else if (len < 0x100) {
            m_out.push_back(uint8_t(0x20 | (len & 7)));
            m_out.push_back(uint8_t(m.distance));
            m_out.push_back(uint8_t(m.distance >> 8));
            m_out.push_back(uint8_t((len & 0xF8) | low));
        } else {
            const std::size_t x = len - 0x100;
            m_out.push_back(uint8_t(0x28 | (x & 7)));
            m_out.push_back(uint8_t(o));
            m_out.push_back(uint8_t(o >> 8));
            m_out.push_back(uint8_t(x >> 3));
            m_out.push_back(uint8_t(((x >> 11) << 3) | low));
        }
    }

  private:
    std::vector<uint8_t>& m_out;
};

// What a reference costs in bytes (as Writer::Match writes it).
std::size_t Cost(const Lz77Match& m) {
    const std::size_t o = m.distance - 1;
    if (m.length <= 14 && o < 0x200)
        return 2;
    if ((m.length <= 18 && o < 0x2000) || (m.length >= 19 && m.length <= 50 && o < 0x1000))
        return 3;
    return m.length < 0x100 ? 4 : 5;
}

} // namespace

std::vector<uint8_t> CompressR2007(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> out;
    Writer w(out);
    if (size < kFirstRun) {
        uint8_t padded[kFirstRun] = {};
        std::copy(data, data + size, padded);
        w.RunLength(kFirstRun);
        w.Literals(padded, kFirstRun);
        return out;
    }
    out.reserve(size / 2 + 16);
    Lz77Matcher matcher(data, size, kWindow, kMaxMatch);
    std::size_t litStart = 0;
    bool pending = false; // a reference found whose following literal count is still open
    Lz77Match match;
    bool matchAfterLiterals = true;
    auto flush = [&](std::size_t litEnd) {
        const std::size_t n = litEnd - litStart;
        if (pending)
            w.Match(match, n >= 1 && n <= 7 ? n : 0, matchAfterLiterals);
        if (n >= 8)
            w.RunLength(n);
        w.Literals(data + litStart, n);
        return n;
    };
    std::size_t i = 0;
    while (i < size) {
        Lz77Match m = i >= kFirstRun ? matcher.Find(i) : Lz77Match{};
        if (m.length == 0 || Cost(m) >= m.length) {
            matcher.Insert(i);
            ++i;
            continue;
        }
        matchAfterLiterals = flush(i) > 0;
        match = m;
        pending = true;
        for (std::size_t k = 0; k < m.length; ++k)
            matcher.Insert(i + k);
        i += m.length;
        litStart = i;
    }
    flush(size);
    return out;
}

} // namespace cad::dwg
