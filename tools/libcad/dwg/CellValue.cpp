#include "CellValue.h"

#include <algorithm>

namespace cad::dwg {
using namespace tablefields;

long long DxfValueFlags(long long type) {
    return type == 0 ? 7 : type == 512 ? 5 : type == 4 ? 6 : 2;
}

Tags ValueAsDxfGives(std::span<const Tag> value, bool ofCell) {
    long long type = 0;
    std::string text;
    for (size_t i = 0; i < value.size(); ++i)
        if (value[i].code == 90) {
            type = value[i].AsInt();
            if (i + 1 < value.size() && value[i + 1].code == 1)
                text = value[i + 1].value;
        }
    const bool textLike = type == 4 || (ofCell && type == 512);
    if (value.empty() || (textLike && text.empty()))
        return {Tag(93, 7), Tag(90, 0), Tag(94, 0), Tag(300, ""), Tag(302, "")};
    const long long flags = DxfValueFlags(type);
    Tags out;
    for (size_t i = 0; i < value.size(); ++i) {
        const Tag& t = value[i];
        const bool data = t.code == 1 || t.code == 91 || t.code == 140 || t.code == 330;
        if (flags & 1 && data && i > 0 && value[i - 1].code == 90)
            continue; // the data of a value its flags say has none
        out.push_back(t.code == 93                 ? Tag(93, flags)
                      : t.code == 302 && type == 4 ? Tag(302, text)
                                                   : t);
    }
    return out;
}

} // namespace cad::dwg
