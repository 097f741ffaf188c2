#pragma once
// The proxy fixture drawing (make_proxy_fixture.py) and its graphics.
#include <cad/Drawing.h>
#include <cad/proxy/ProxyEntity.h>
#include <cad/proxy/ProxyGraphics.h>
#include <cstdint>
#include <string>
#include <vector>

namespace proxytest {

std::string FixturePath();
// The ACAD_PROXY_ENTITY of a drawing (the first); nullptr when it has none.
const cad::Entity* FindProxy(const cad::Drawing& d);
// Its groups decoded; fails the test when they are damaged.
cad::proxy::ProxyEntity ProxyOf(const cad::Entity& e);
// Byte offset of record `index` of a graphics stream.
std::size_t RecordOffset(const std::vector<std::uint8_t>& g, std::size_t index);
void PutRL(std::vector<std::uint8_t>& g, std::size_t at, std::uint32_t v);
// The primitives that draw (clips only bound them).
std::size_t Drawn(const cad::proxy::Graphics& g);

} // namespace proxytest
