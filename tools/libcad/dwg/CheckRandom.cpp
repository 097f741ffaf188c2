#include "CheckRandom.h"

namespace cad::dwg {
namespace {

// Where each of the ten bits goes: (bit of the value, word 0 low / 1 high, bit there).
struct BitPlace {
    uint32_t value;
    int word;
    uint32_t bit;
};
constexpr BitPlace kPlaces[] = {
    {0x200, 0, 0x20},      {0x100, 0, 0x800},   {0x80, 0, 0x20000}, {0x40, 0, 0x800000},
    {0x20, 0, 0x20000000}, {0x10, 1, 0x08},     {0x8, 1, 0x200},    {0x4, 1, 0x8000},
    {0x2, 1, 0x200000},    {0x1, 1, 0x8000000},
};

} // namespace

CheckRandom::CheckRandom(uint64_t seed) : m_seed(seed) {
    m_table[0] = uint32_t(seed) * 0x343FDu + 0x269EC3u;
    m_table[1] = uint32_t(seed >> 32) * 0x343FDu + 0x269EC3u;
    uint32_t value = m_table[1];
    for (uint32_t i = 2; i < kTable; ++i) {
        value = ((value >> 30) ^ value) * 0x6C078965u + i;
        m_table[i] = value;
    }
    for (size_t i = 0; i < m_padding.size() / 4; ++i, ++m_index)
        for (int b = 0; b < 4; ++b)
            m_padding[i * 4 + b] = uint8_t(m_table[m_index] >> (8 * b));
}

uint64_t CheckRandom::Next() {
    // The word at the index is the high half, the next one the low half.
    m_index += 2;
    if (m_index + 1 >= kTable)
        m_index = 0;
    return uint64_t(m_table[m_index + 1]) | (uint64_t(m_table[m_index]) << 32);
}

uint64_t CheckRandom::Encode(uint32_t value) {
    uint64_t random = Next();
    uint32_t word[2] = {uint32_t(random) & 0xDF7DF7DFu, uint32_t(random >> 32) & 0xF7DF7DF7u};
    for (const BitPlace& p : kPlaces)
        if (value & p.value)
            word[p.word] |= p.bit;
    return word[0] | (uint64_t(word[1]) << 32);
}

uint32_t CheckRandom::Decode(uint64_t encoded) {
    const uint32_t word[2] = {uint32_t(encoded), uint32_t(encoded >> 32)};
    uint32_t value = 0;
    for (const BitPlace& p : kPlaces)
        if (word[p.word] & p.bit)
            value |= p.value;
    return value;
}

void CheckRandom::Fill(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i, m_padAt = (m_padAt + 1) % m_padding.size())
        p[i] = m_padding[m_padAt];
}

} // namespace cad::dwg
