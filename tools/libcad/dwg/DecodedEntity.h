#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DwgObject.h"
#include "EntityStage.h"

namespace cad::dwg {

// What an entity keeps of its decoded object for assembly, once its cad::Entity is on the
// stage: the handles that become names and places. The many entities of a drawing carry
// few of them, so those most of them lack are held apart.
struct DecodedEntity {
    struct Rare {
        uint64_t xdict = 0, plotStyleH = 0, materialH = 0, bookColorH = 0, dimstyleH = 0, seqendH = 0;
        uint64_t firstH = 0, lastH = 0;
        std::vector<uint64_t> reactors, owned; // owned: attributes or vertices, in order
        std::vector<EedBlock> eed;
        std::string dxfName; // of an entity kept by its kind only
        std::vector<std::uint8_t> stored;
        cad::Vertex vertex;
    };

    uint64_t handle = 0, owner = 0, nextH = 0;
    uint64_t layerH = 0, ltypeH = 0, styleH = 0, blockH = 0;
    EntityStage::Slot slot; // on the stage; vertices have none
    int type = 0;
    std::int8_t entmode = 0, ltypeFlags = 0;
    bool isVertex = false, damaged = false;
    bool placed = false; // in a block already (assembly places each entity once)
    std::unique_ptr<Rare> rare;

    const Rare& Links() const {
        static const Rare none;
        return rare ? *rare : none;
    }
};

// Takes a decoded entity apart: its cad::Entity goes on the stage (a vertex's values stay
// with it), its handles into the result.
DecodedEntity SplitEntity(DwgObject&& o, EntityStage& stage);

} // namespace cad::dwg
