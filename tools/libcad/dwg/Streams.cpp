#include "Streams.h"

namespace cad::dwg {

size_t Streams::LocateStrings(size_t endBit) {
    m_str = true;
    m_strOwn = dat;
    if (endBit < 1 || endBit > dat.bitEnd())
        throw DwgError("string stream flag outside object");
    m_strOwn.setBitEnd(dat.bitEnd());
    m_strOwn.setBitPos(endBit - 1);
    if (!m_strOwn.B()) {
        m_strOwn.setBitPos(endBit);
        m_strOwn.setBitEnd(endBit);
        return endBit - 1;
    }
    if (endBit < 1 + 16)
        throw DwgError("string stream size outside object");
    size_t pos = endBit - 1 - 16;
    m_strOwn.setBitPos(pos);
    uint32_t size = uint16_t(m_strOwn.RS());
    if (size & 0x8000) {
        if (pos < 16)
            throw DwgError("string stream size outside object");
        pos -= 16;
        m_strOwn.setBitPos(pos);
        uint32_t hi = uint16_t(m_strOwn.RS());
        size = (size & 0x7FFF) | (hi << 15);
    }
    if (size > pos)
        throw DwgError("string stream larger than object");
    size_t start = pos - size;
    m_strOwn.setBitPos(start);
    m_strOwn.setBitEnd(pos);
    return start;
}

void Streams::SplitHandles(size_t bit, size_t endBit) {
    m_hdl = true;
    m_hdlOwn = dat;
    m_hdlOwn.setBitEnd(dat.bitEnd());
    m_hdlOwn.setBitPos(bit);
    m_hdlOwn.setBitEnd(endBit);
}

} // namespace cad::dwg
