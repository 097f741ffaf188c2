#pragma once
// Reed-Solomon (255, k) codes over GF(256) as the 2007 organisation uses them: data pages
// (255, 251) with the field polynomial 0x11D, system pages and the file header (255, 239)
// with 0x169; the generator's roots are alpha^1 .. alpha^(255-k).
// (At most 16 parity bytes.)
//
// A code word is stored as its k data bytes, then its parity bytes. A run of code words for
// n bytes either interleaves whole words byte by byte (the last word filled with random
// bytes), or stores the n bytes as they are followed by every word's parity, the last word
// filled with zeros that are not stored (so that the data can be read without decoding).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cad::dwg {

class CheckRandom;

class ReedSolomon {
  public:
    ReedSolomon(int k, unsigned fieldPolynomial);

    static const ReedSolomon& DataPages();
    static const ReedSolomon& SystemPages();

    int K() const { return m_k; }
    int Parity() const { return 255 - m_k; }

    // The parity bytes of `data` (k bytes), in their stored order.
    void Encode(const uint8_t* data, uint8_t* parity) const;
    // Repairs one code word in its stored order (k data bytes, then the parity bytes).
    // Returns the number of bytes corrected, or -1 when there are too many errors to repair.
    int Correct(uint8_t* word) const;

    // Code words for `n` bytes (at least one): ceil(n / k).
    size_t Words(size_t n) const;
    // The bytes a run for `n` bytes takes.
    size_t RunSize(size_t n, bool interleaved) const;
    // `n` bytes as a run of code words.
    std::vector<uint8_t> EncodeRun(const uint8_t* data, size_t n, bool interleaved,
                                   CheckRandom& random) const;
    // The same in two steps, so that runs can be coded side by side and take their padding
    // in order: every word coded but an interleaved run's last (the only one padded with
    // random bytes), whose data bytes are placed; then that word padded and coded.
    std::vector<uint8_t> StartRun(const uint8_t* data, size_t n, bool interleaved) const;
    void FinishRun(std::vector<uint8_t>& run, size_t n, bool interleaved,
                   CheckRandom& random) const;
    // The `n` data bytes of the run at `stored` (RunSize(n) bytes), repaired where the
    // parity allows. `repaired` counts corrected bytes, `lost` the words beyond repair.
    std::vector<uint8_t> DecodeRun(const uint8_t* stored, size_t n, bool interleaved,
                                   size_t& repaired, size_t& lost) const;

  private:
    // Where byte j of word w of a run of `words` words for n bytes is stored; past the
    // run's size for the zeros that fill a run kept together.
    size_t StoredAt(size_t w, size_t j, size_t words, size_t n, bool interleaved) const;
    uint8_t Mul(uint8_t a, uint8_t b) const;
    uint8_t Div(uint8_t a, uint8_t b) const;

    int m_k;
    std::array<uint8_t, 512> m_exp{};
    std::array<int, 256> m_log{};
    std::vector<uint8_t> m_generator; // by degree, the leading 1 included
    // For each feedback byte, the generator times it, parity bytes 0-7 and 8-15.
    std::array<std::array<uint64_t, 2>, 256> m_product{};
};

} // namespace cad::dwg
