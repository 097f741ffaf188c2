#include "StringStream.h"

namespace cad::dwg {

void AppendStringStream(BitWriter& data, const BitWriter& strings) {
    const size_t bits = strings.bitPos();
    if (bits == 0) {
        data.WriteB(false);
        return;
    }
    data.Append(strings);
    if (bits >= 0x8000) {
        data.WriteRS(int((bits >> 15) & 0xFFFF));
        data.WriteRS(int((bits & 0x7FFF) | 0x8000));
    } else {
        data.WriteRS(int(bits));
    }
    data.WriteB(true);
}

} // namespace cad::dwg
