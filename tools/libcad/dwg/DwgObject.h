#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BitReader.h"
#include "cad/Entity.h"
#include "cad/Tables.h"

namespace cad::dwg {

// Extended data of one application, still in its stored form.
struct EedBlock {
    uint64_t appHandle = 0;
    std::vector<uint8_t> bytes;
};

// What one object of the file holds once decoded, with its references still
// as handles; the assembler turns handles into names and ownership.
struct DwgObject {
    enum class Kind {
        Unread,
        Entity,
        BlockBegin,
        BlockEnd,
        SeqEnd,
        BlockHeader,
        Layer,
        TextStyle,
        Linetype,
        DimStyle,
        GenericRecord,
        Control,
        Dictionary,
        Layout,
        OtherObject
    };
    Kind kind = Kind::Unread;
    uint64_t handle = 0;
    int type = 0;
    std::string dxfName; // of the class for custom types, else of the fixed type
    std::string error;   // why decoding stopped early, if it did
    uint64_t owner = 0, xdict = 0;
    std::vector<uint64_t> reactors;
    std::vector<EedBlock> eed;

    // Entities. Assembly sees of an entity only what SplitEntity (DecodedEntity.h) carries
    // over: a field decoders start to fill for entities goes there as well.
    int entmode = 0; // 0 owner given, 1 paper space, 2 model space
    // Where an entity's own data lies in its data stream, in bits from the object's start
    // (after the common entity data, up to the string stream or the handles).
    std::size_t bodyBit = 0, bodyEndBit = 0;
    uint64_t layerH = 0, ltypeH = 0, plotStyleH = 0, materialH = 0;
    uint64_t bookColorH = 0; // the DBCOLOR of a colour-book colour (2004 on)
    int ltypeFlags = 0; // 0 ByLayer, 1 ByBlock, 2 Continuous, 3 handle
    cad::Entity entity;
    cad::Vertex vertex; // VERTEX objects, gathered into their POLYLINE
    bool isVertex = false;
    uint64_t styleH = 0, blockH = 0, dimstyleH = 0, seqendH = 0, firstH = 0, lastH = 0;
    uint64_t nextH = 0;            // R13-R2000: the next entity of the same owner
    std::vector<uint8_t> graphics; // proxy graphics, until the body decides what keeps them

    // Block headers, controls, dictionaries: what they own, in order.
    std::vector<uint64_t> owned;
    std::vector<std::string> names; // dictionary entry names, parallel to owned
    uint64_t blockBeginH = 0, blockEndH = 0, layoutH = 0;
    std::string description, xrefPath;
    int insertUnits = 0, explodable = 1, scalable = 0;
    cad::Vec3 base;

    // Table records. The kind-specific part is allocated for records only,
    // which keeps the many entities of a drawing small.
    struct Record {
        cad::Layer layer;
        cad::TextStyle style;
        cad::Linetype linetype;
    };
    std::string name;
    int flags = 0;
    std::unique_ptr<Record> record;
    Record& Rec() {
        if (!record)
            record = std::make_unique<Record>();
        return *record;
    }
    std::string tableName; // VPORT, VIEW, UCS, APPID for generic records

    // Objects decoded into their DXF groups (after 330 owner), e.g. LAYOUT.
    cad::Tags tags;
    bool decoded = false;

    // The bytes the object takes in the file (size, bits, CRC), kept for one that is not
    // decoded: a DWG of the same version can carry it on as it was.
    std::size_t storedLength = 0;
    std::vector<std::uint8_t> stored;
};

// Whether the model gets nothing of the object but its kind: an entity of a kind (or in
// a form) the decoders do not read, or an object not decoded into groups.
inline bool NotDecoded(const DwgObject& o) {
    if (o.kind == DwgObject::Kind::Entity) {
        const auto* u = o.entity.As<cad::UnknownEntity>();
        return u && u->tags.empty();
    }
    if (o.kind == DwgObject::Kind::OtherObject || o.kind == DwgObject::Kind::Layout)
        return !o.decoded && o.dxfName != "ACDBPLACEHOLDER";
    return false;
}

} // namespace cad::dwg
