#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/Entity.h"

namespace cad::dwg {

// Decoded entities waiting for assembly to place them in their blocks. They are held in
// chunks, and a chunk whose entities have all been taken is freed at once: entities are
// placed in about the order they were decoded, so the drawing grows as the stage shrinks
// instead of both being held whole. Chunks grow to a size the allocator maps on its own,
// which goes back to the system when freed.
class EntityStage {
  public:
    std::uint32_t Add(cad::Entity&& e) {
        if (m_chunks.empty() || m_chunks.back().items.size() == m_chunks.back().items.capacity()) {
            const std::size_t n = std::min<std::size_t>(
                kMaxChunkBytes / sizeof(cad::Entity), std::size_t(kFirstChunk) << m_chunks.size());
            m_chunks.emplace_back();
            m_chunks.back().items.reserve(n);
            m_chunks.back().first = m_count;
        }
        Chunk& c = m_chunks.back();
        c.items.push_back(std::move(e));
        c.taken.push_back(false);
        ++c.live;
        return m_count++;
    }

    // The entity of a slot, while it is still staged (nullptr once taken).
    cad::Entity* At(std::uint32_t slot) {
        Chunk* c = ChunkOf(slot);
        return c && !c->items.empty() && !c->taken[slot - c->first] ? &c->items[slot - c->first]
                                                                    : nullptr;
    }

    // Moves the entity out. A slot is taken once; a second take (a damaged file listing one
    // entity twice) gets an empty entity.
    cad::Entity Take(std::uint32_t slot) {
        cad::Entity* staged = At(slot);
        if (!staged)
            return cad::Entity{};
        Chunk& c = *ChunkOf(slot);
        c.taken[slot - c.first] = true;
        cad::Entity e = std::move(*staged);
        if (--c.live == 0)
            std::vector<cad::Entity>().swap(c.items);
        return e;
    }

  private:
    // Above the largest size glibc serves from its heap (32 MB on 64-bit systems).
    static constexpr std::size_t kMaxChunkBytes = std::size_t(36) << 20;
    static constexpr std::uint32_t kFirstChunk = 256;

    struct Chunk {
        std::vector<cad::Entity> items;
        std::vector<bool> taken;
        std::uint32_t first = 0;
        std::uint32_t live = 0;
    };
    Chunk* ChunkOf(std::uint32_t slot) {
        auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), slot,
                                   [](std::uint32_t s, const Chunk& c) { return s < c.first; });
        return it == m_chunks.begin() || slot >= m_count ? nullptr : &*(it - 1);
    }

    std::vector<Chunk> m_chunks;
    std::uint32_t m_count = 0;
};

} // namespace cad::dwg
