#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cad/Entity.h"

namespace cad::dwg {

// Decoded entities waiting for assembly to place them in their blocks, grouped by where
// they say they go (model space, paper space, or the owner they name), in decoding order.
// A block that takes a whole group in that order (the usual case: a block lists its
// entities as they were stored) takes its storage as it is, so each entity is held once;
// otherwise it takes them one by one, and a group is freed once all its entities are taken.
class EntityStage {
  public:
    struct Slot {
        std::uint32_t group = kNone;
        std::uint32_t index = 0;
    };
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    // entmode 2 model space, 1 paper space, 0 the owner given.
    Slot Add(int entmode, std::uint64_t owner, cad::Entity&& e) {
        std::uint32_t g = entmode == 2 ? kModel : entmode == 1 ? kPaper : kNone;
        if (g == kNone) {
            auto [it, added] = m_byOwner.try_emplace(owner, std::uint32_t(m_groups.size()));
            if (added)
                m_groups.emplace_back();
            g = it->second;
        }
        Group& group = m_groups[g];
        group.items.push_back(std::move(e));
        group.taken.push_back(false);
        ++group.live;
        return Slot{g, std::uint32_t(group.items.size() - 1)};
    }

    // The entity of a slot, while it is still staged (nullptr once taken).
    cad::Entity* At(Slot s) {
        if (s.group >= m_groups.size())
            return nullptr;
        Group& g = m_groups[s.group];
        return s.index < g.items.size() && !g.taken[s.index] ? &g.items[s.index] : nullptr;
    }

    // Moves the entity out. A slot is taken once; a second take (a damaged file listing one
    // entity twice) gets an empty entity.
    cad::Entity Take(Slot s) {
        cad::Entity* staged = At(s);
        if (!staged)
            return cad::Entity{};
        Group& g = m_groups[s.group];
        g.taken[s.index] = true;
        cad::Entity e = std::move(*staged);
        if (--g.live == 0)
            Free(g);
        return e;
    }

    // When `slots` are all of one group, in its order, none taken: the group's entities in
    // `out` as they are, and true. Otherwise nothing is taken.
    bool TakeAll(const std::vector<Slot>& slots, std::vector<cad::Entity>& out) {
        if (slots.empty() || slots.front().group >= m_groups.size())
            return false;
        Group& g = m_groups[slots.front().group];
        if (slots.size() != g.items.size() || g.live != g.items.size())
            return false;
        for (std::size_t k = 0; k < slots.size(); ++k)
            if (slots[k].group != slots.front().group || slots[k].index != k)
                return false;
        out = std::move(g.items);
        Free(g);
        return true;
    }

  private:
    static constexpr std::uint32_t kModel = 0, kPaper = 1;
    struct Group {
        std::vector<cad::Entity> items;
        std::vector<bool> taken;
        std::size_t live = 0;
    };
    static void Free(Group& g) {
        std::vector<cad::Entity>().swap(g.items);
        std::vector<bool>().swap(g.taken);
        g.live = 0;
    }

    std::vector<Group> m_groups = std::vector<Group>(2); // model and paper space first
    std::unordered_map<std::uint64_t, std::uint32_t> m_byOwner;
};

} // namespace cad::dwg
