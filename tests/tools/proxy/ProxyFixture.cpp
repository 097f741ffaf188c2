#include "ProxyFixture.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace proxytest {

std::string FixturePath() {
    return PROXY_FIXTURE_DIR "/proxy_entity.dxf";
}

const cad::Entity* FindProxy(const cad::Drawing& d) {
    for (const auto& b : d.blocks)
        for (const auto& e : b.entities)
            if (e.DxfName() == cad::proxy::kProxyEntityName)
                return &e;
    return nullptr;
}

cad::proxy::ProxyEntity ProxyOf(const cad::Entity& e) {
    cad::proxy::ProxyEntity p;
    std::string problem;
    const auto* u = e.As<cad::UnknownEntity>();
    EXPECT_NE(u, nullptr);
    if (u) {
        EXPECT_TRUE(cad::proxy::FromGroups(u->tags, p, problem)) << problem;
    }
    return p;
}

static std::uint32_t GetRL(const std::vector<std::uint8_t>& g, std::size_t at) {
    return std::uint32_t(g.at(at)) | std::uint32_t(g.at(at + 1)) << 8 |
           std::uint32_t(g.at(at + 2)) << 16 | std::uint32_t(g.at(at + 3)) << 24;
}

std::size_t RecordOffset(const std::vector<std::uint8_t>& g, std::size_t index) {
    std::size_t at = 8;
    for (std::size_t i = 0; i < index; ++i)
        at += GetRL(g, at);
    return at;
}

void PutRL(std::vector<std::uint8_t>& g, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        g.at(at + i) = std::uint8_t(v >> (8 * i));
}

std::size_t Drawn(const cad::proxy::Graphics& g) {
    using Kind = cad::proxy::Primitive::Kind;
    return std::size_t(std::count_if(g.primitives.begin(), g.primitives.end(), [](const auto& p) {
        return p.kind != Kind::Clip && p.kind != Kind::Unclip;
    }));
}

} // namespace proxytest
