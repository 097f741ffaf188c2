#include "FieldKinds.h"

namespace cad::dwg {

const FieldKind* FieldKindOf(std::string_view dxf) {
    for (auto family : {AssocKinds(), DynamicBlockKinds(), SolidHistoryKinds(), ContextDataKinds()})
        for (const FieldKind& k : family)
            if (dxf == k.dxf)
                return &k;
    return nullptr;
}

} // namespace cad::dwg
