#include "cad/proxy/GraphicsDamage.h"
#include "cad/proxy/ProxyEntity.h"
#include "cad/proxy/ProxyGraphics.h"

namespace cad::proxy {

std::string DescribeDamagedGraphics(const Drawing& d) {
    std::size_t damaged = 0;
    std::string first;
    for (const Block& b : d.blocks)
        for (const Entity& e : b.entities) {
            const auto* u = e.As<UnknownEntity>();
            if (!u || u->dxfName != kProxyEntityName)
                continue;
            ProxyEntity p;
            std::string problem;
            if (FromGroups(u->tags, p, problem))
                if (const Graphics g = DecodeGraphics(p.graphics, d.codepage); g.Damaged())
                    problem = g.problems.front();
            if (problem.empty())
                continue;
            if (damaged++ == 0)
                first = problem;
        }
    if (damaged == 0)
        return {};
    return "proxy graphics damaged, drawn only up to the damage: " + std::string(kProxyEntityName) +
           " x" + std::to_string(damaged) + " (" + first + ")";
}

} // namespace cad::proxy
