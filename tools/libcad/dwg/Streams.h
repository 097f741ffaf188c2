#pragma once
#include "BitReader.h"

namespace cad::dwg {

// The streams one object (or the header) is read from. Up to R2004 they are
// one and the same; from R2007 text lives in a string stream at the end of
// the data, and handles follow the data in a stream of their own.
class Streams {
  public:
    explicit Streams(const BitReader& data) : dat(data) {}
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;

    BitReader dat;

    BitReader& str() { return m_str ? m_strOwn : dat; }
    BitReader& hdl() { return m_hdl ? m_hdlOwn : dat; }
    bool unicode() const { return m_str; }

    std::string TV() { return m_str ? m_strOwn.TU() : dat.T8(); }
    HandleRef Hd() { return hdl().H(); }
    Color CMC() { return dat.CMC(m_str ? &m_strOwn : nullptr); }

    // Locates the string stream that ends just before bit endBit of dat
    // (R2007+). Returns the bit where the string stream starts, which is
    // where the object data ends.
    size_t LocateStrings(size_t endBit);
    // Handles are read from bit `bit` of the data buffer from now on.
    void SplitHandles(size_t bit, size_t endBit);

  private:
    BitReader m_strOwn;
    BitReader m_hdlOwn;
    bool m_str = false;
    bool m_hdl = false;
};

} // namespace cad::dwg
