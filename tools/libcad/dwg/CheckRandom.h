#pragma once
// The pseudo-random sequence of the 2007 organisation: a table of 0x270 words grown from
// one 64-bit seed. It fills padding with random-looking bytes and hides the ten bits of a
// small value (a CRC seed) among 54 random ones.
#include <array>
#include <cstddef>
#include <cstdint>

namespace cad::dwg {

class CheckRandom {
  public:
    explicit CheckRandom(uint64_t seed);

    uint64_t Seed() const { return m_seed; }
    uint64_t Next();
    // Ten bits of `value` spread over a random 64-bit word.
    uint64_t Encode(uint32_t value);
    static uint32_t Decode(uint64_t encoded);
    // Random-looking bytes from the padding table (taken round).
    void Fill(uint8_t* p, size_t n);

  private:
    static constexpr size_t kTable = 0x270;
    uint64_t m_seed;
    std::array<uint32_t, kTable> m_table{};
    std::array<uint8_t, 0x200> m_padding{};
    size_t m_index = 0;
    size_t m_padAt = 0;
};

} // namespace cad::dwg
