#include "cad/Entity.h"

namespace cad {

namespace {
// Kinds the model keeps raw that R12 already holds; every other raw kind is newer.
constexpr std::string_view kRawKindsOfR12[] = {"SHAPE"};

template <class T> const EntityKind* KindOfData(const T&) {
    return &KindOf<T>();
}
const EntityKind* KindOfData(const UnknownEntity&) {
    return nullptr;
}
} // namespace

const EntityKind* FindEntityKind(std::string_view dxfName) {
    const EntityKind* found = nullptr;
    AnyKind(kEntityKinds, [&](const EntityKind& k) {
        if (k.dxfName == dxfName)
            found = &k;
        return found != nullptr;
    });
    return found;
}

std::string Entity::DxfName() const {
    const EntityKind* k = std::visit([](const auto& d) { return KindOfData(d); }, data);
    return k ? std::string(k->dxfName) : std::get<UnknownEntity>(data).dxfName;
}

Version Entity::Since() const {
    if (const EntityKind* k = std::visit([](const auto& d) { return KindOfData(d); }, data))
        return k->since;
    const std::string& name = std::get<UnknownEntity>(data).dxfName;
    for (std::string_view r12 : kRawKindsOfR12)
        if (name == r12)
            return Version::AC1009;
    return Version::AC1012;
}

} // namespace cad
