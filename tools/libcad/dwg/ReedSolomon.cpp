#include "ReedSolomon.h"

#include <algorithm>
#include <utility>

#include "CheckRandom.h"

namespace cad::dwg {

ReedSolomon::ReedSolomon(int k, unsigned fieldPolynomial) : m_k(k) {
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
        m_exp[i] = uint8_t(x);
        m_log[x] = i;
        x <<= 1;
        if (x & 0x100)
            x ^= fieldPolynomial;
    }
    for (int i = 255; i < 512; ++i)
        m_exp[i] = m_exp[i - 255];
    m_generator = {1};
    for (int r = 1; r <= Parity(); ++r) {
        // Multiply by (x + alpha^r).
        std::vector<uint8_t> next(m_generator.size() + 1, 0);
        for (size_t j = 0; j < m_generator.size(); ++j) {
            next[j + 1] ^= m_generator[j];
            next[j] ^= Mul(m_generator[j], m_exp[r]);
        }
        m_generator = std::move(next);
    }
    // The parity bytes g(x) * f adds for a feedback f, packed as the parity register is.
    for (int f = 1; f < 256; ++f)
        for (int j = 0; j < Parity(); ++j)
            m_product[f][j / 8] |= uint64_t(Mul(m_generator[j], uint8_t(f))) << (8 * (j % 8));
}

const ReedSolomon& ReedSolomon::DataPages() {
    static const ReedSolomon code(251, 0x11D);
    return code;
}

const ReedSolomon& ReedSolomon::SystemPages() {
    static const ReedSolomon code(239, 0x169);
    return code;
}

uint8_t ReedSolomon::Mul(uint8_t a, uint8_t b) const {
    return a == 0 || b == 0 ? 0 : m_exp[m_log[a] + m_log[b]];
}

uint8_t ReedSolomon::Div(uint8_t a, uint8_t b) const {
    return a == 0 ? 0 : m_exp[m_log[a] + 255 - m_log[b]];
}

// As a polynomial, stored parity byte j is the coefficient of x^j and data byte i that of
// x^(parity + i): the parity is the remainder of data * x^parity by the generator.
void ReedSolomon::Encode(const uint8_t* data, uint8_t* parity) const {
    // Parity byte j is byte j of the register (lo, hi); each data byte from the highest
    // shifts it up by one byte and adds the generator times the byte that falls out.
    const int p = Parity();
    const int topShift = 8 * ((p - 1) % 8);
    const bool topInHi = p > 8;
    const uint64_t loMask = p >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * p)) - 1;
    const uint64_t hiMask = p >= 16 ? ~uint64_t(0) : p > 8 ? (uint64_t(1) << (8 * (p - 8))) - 1 : 0;
    uint64_t lo = 0, hi = 0;
    for (int i = m_k - 1; i >= 0; --i) {
        const uint8_t top = uint8_t((topInHi ? hi : lo) >> topShift);
        const auto& add = m_product[data[i] ^ top];
        hi = (((hi << 8) | (lo >> 56)) & hiMask) ^ add[1];
        lo = ((lo << 8) & loMask) ^ add[0];
    }
    for (int j = 0; j < p; ++j)
        parity[j] = uint8_t((j < 8 ? lo : hi) >> (8 * (j % 8)));
}

int ReedSolomon::Correct(uint8_t* word) const {
    const int p = Parity();
    // The coefficient of x^d sits at stored position Pos(d).
    auto pos = [&](int d) { return d < p ? m_k + d : d - p; };
    std::vector<uint8_t> s(p, 0); // s[i] = c(alpha^(i+1))
    bool clean = true;
    for (int i = 0; i < p; ++i) {
        uint8_t v = 0;
        for (int d = 254; d >= 0; --d)
            v = Mul(v, m_exp[i + 1]) ^ word[pos(d)];
        s[i] = v;
        clean = clean && v == 0;
    }
    if (clean)
        return 0;
    // Berlekamp-Massey: the error locator.
    std::vector<uint8_t> c(p + 1, 0), b(p + 1, 0);
    c[0] = b[0] = 1;
    int length = 0, shift = 1;
    uint8_t last = 1;
    for (int n = 0; n < p; ++n) {
        uint8_t d = s[n];
        for (int i = 1; i <= length; ++i)
            d ^= Mul(c[i], s[n - i]);
        if (d == 0) {
            ++shift;
            continue;
        }
        std::vector<uint8_t> t = c;
        uint8_t f = Div(d, last);
        for (int i = 0; i + shift <= p; ++i)
            c[i + shift] ^= Mul(f, b[i]);
        if (2 * length <= n) {
            length = n + 1 - length;
            b = std::move(t);
            last = d;
            shift = 1;
        } else {
            ++shift;
        }
    }
    if (2 * length > p)
        return -1;
    // The evaluator: s(x) * c(x) mod x^p.
    std::vector<uint8_t> omega(p, 0);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j <= i && j <= length; ++j)
            omega[i] ^= Mul(c[j], s[i - j]);
    // Chien search and Forney's values.
    std::vector<std::pair<int, uint8_t>> fixes;
    for (int d = 0; d < 255; ++d) {
        const uint8_t inv = m_exp[(255 - d) % 255]; // alpha^-d
        uint8_t value = 0, power = 1;
        for (int i = 0; i <= length; ++i, power = Mul(power, inv))
            value ^= Mul(c[i], power);
        if (value != 0)
            continue;
        uint8_t num = 0, den = 0;
        power = 1;
        for (int i = 0; i < p; ++i, power = Mul(power, inv))
            num ^= Mul(omega[i], power);
        // The formal derivative keeps the odd terms: c1 + c3 x^2 + ...
        const uint8_t inv2 = Mul(inv, inv);
        power = 1;
        for (int i = 1; i <= length; i += 2, power = Mul(power, inv2))
            den ^= Mul(c[i], power);
        if (den == 0)
            return -1;
        fixes.emplace_back(pos(d), Div(num, den));
    }
    // Fewer roots than the locator's degree: more errors than the code can place.
    if (int(fixes.size()) != length)
        return -1;
    for (const auto& [at, value] : fixes)
        word[at] ^= value;
    return length;
}

size_t ReedSolomon::Words(size_t n) const {
    return std::max<size_t>(1, (n + size_t(m_k) - 1) / size_t(m_k));
}

size_t ReedSolomon::RunSize(size_t n, bool interleaved) const {
    return interleaved ? Words(n) * 255 : n + Words(n) * size_t(Parity());
}

size_t ReedSolomon::StoredAt(size_t w, size_t j, size_t words, size_t n, bool interleaved) const {
    const size_t k = size_t(m_k), p = size_t(Parity());
    if (interleaved)
        return j * words + w;
    if (j >= k)
        return n + w * p + (j - k);
    const size_t at = w * k + j;
    return at < n ? at : ~size_t(0);
}

std::vector<uint8_t> ReedSolomon::StartRun(const uint8_t* data, size_t n, bool interleaved) const {
    const size_t k = size_t(m_k), p = size_t(Parity());
    const size_t words = Words(n);
    std::vector<uint8_t> out(RunSize(n, interleaved));
    std::vector<uint8_t> word(255);
    for (size_t w = 0; w < words; ++w) {
        const size_t have = std::min(k, n - std::min(n, w * k));
        std::copy(data + w * k, data + w * k + have, word.begin());
        if (interleaved && w + 1 == words) { // its padding comes with FinishRun
            for (size_t j = 0; j < have; ++j)
                out[j * words + w] = word[j];
            break;
        }
        std::fill(word.begin() + long(have), word.begin() + long(k), 0);
        Encode(word.data(), word.data() + k);
        if (interleaved) {
            for (size_t j = 0; j < 255; ++j)
                out[j * words + w] = word[j];
        } else {
            std::copy(word.begin(), word.begin() + long(have), out.begin() + long(w * k));
            std::copy(word.begin() + long(k), word.end(), out.begin() + long(n + w * p));
        }
    }
    return out;
}

void ReedSolomon::FinishRun(std::vector<uint8_t>& run, size_t n, bool interleaved,
                            CheckRandom& random) const {
    if (!interleaved)
        return;
    const size_t k = size_t(m_k);
    const size_t words = Words(n), w = words - 1;
    const size_t have = n - w * k;
    uint8_t word[255];
    for (size_t j = 0; j < have; ++j)
        word[j] = run[j * words + w];
    random.Fill(word + have, k - have);
    Encode(word, word + k);
    for (size_t j = have; j < 255; ++j)
        run[j * words + w] = word[j];
}

std::vector<uint8_t> ReedSolomon::EncodeRun(const uint8_t* data, size_t n, bool interleaved,
                                            CheckRandom& random) const {
    std::vector<uint8_t> out = StartRun(data, n, interleaved);
    FinishRun(out, n, interleaved, random);
    return out;
}

std::vector<uint8_t> ReedSolomon::DecodeRun(const uint8_t* stored, size_t n, bool interleaved,
                                            size_t& repaired, size_t& lost) const {
    const size_t k = size_t(m_k);
    const size_t words = Words(n);
    std::vector<uint8_t> out(words * k);
    std::vector<uint8_t> word(255);
    for (size_t w = 0; w < words; ++w) {
        for (size_t j = 0; j < 255; ++j) {
            const size_t at = StoredAt(w, j, words, n, interleaved);
            word[j] = at == ~size_t(0) ? 0 : stored[at];
        }
        int fixed = Correct(word.data());
        if (fixed < 0)
            ++lost;
        else
            repaired += size_t(fixed);
        std::copy(word.begin(), word.begin() + long(k), out.begin() + long(w * k));
    }
    out.resize(n);
    return out;
}

} // namespace cad::dwg
