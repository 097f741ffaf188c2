#pragma once
// The common part of every object of the objects section, for every version: the mirror of
// ObjectReader's framing. Use, per object:
//
//   ObjectWriter w(ctx);
//   w.BeginObject(head);              // or BeginEntity(head, entityHead)
//   w.dat().WriteBD(...); w.TV(...); w.Hd(5, layer);   // the kind's own fields, in order
//   EncodedObject o = w.Finish();
//
// Begin writes type, (bit size placeholder), handle, extended data, reactors, extension
// dictionary and, for entities, the common entity data, and puts the common handles first
// into the handle stream, so the kind's own handles simply follow. Finish joins data,
// string stream (AC1021+) and handle stream, writes the sizes (MS, RL bit size for
// R13-AC1021, MC handle-stream bits for AC1024+) and the CRC.
//
// The plan (WritePlan) fills an EncodeContext: how names become record handles, which
// handles are written, the class numbers. Everything here is a pure function of the values
// given; nothing points into the drawing afterwards.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BitWriter.h"
#include "WriterTypes.h"
#include "cad/Entity.h"

namespace cad {
struct Object;
} // namespace cad

namespace cad::dwg {

// The records entities and objects refer to by name.
// BookColor: the DBCOLOR objects by their colour-book name (BOOK$COLOR).
enum class RecordKind { Layer, Linetype, TextStyle, DimStyle, Block, AppId, MLineStyle, BookColor };

struct EncodeContext {
    Version version = Version::R2000;
    int codePage = 30;                // stored with extended-data strings before AC1021
    cad::TextEncoder* text = nullptr; // UTF-8 -> code page of 8-bit texts (may be null)
    // Handle of the named record (case-insensitive), 0 when the plan has none. Linetypes
    // include "ByLayer", "ByBlock" and "Continuous"; blocks are named by their record.
    std::function<uint64_t(RecordKind, std::string_view)> find;
    // Whether an object of this handle is written: references to anything else
    // (reactors, extension dictionaries, plot styles, materials, hatch sources) are left
    // out instead of dangling. Null: everything counts as written.
    std::function<bool(uint64_t)> written;
    // The object type (>= 500) of a class by its DXF name ("IMAGE", "ACAD_TABLE" ...),
    // 0 when the class section has none.
    std::function<int(std::string_view)> classType;
    // The drawing's object of a handle (a table's content, which its extension dictionary
    // names), null when there is none. Null: no object is looked up.
    std::function<const cad::Object*(uint64_t)> object;
    // A fresh handle for a part the plan did not number (a VERTEX, ATTRIB or SEQEND whose
    // handle is 0). Null: such parts cannot be written.
    std::function<uint64_t()> newHandle;

    uint64_t Find(RecordKind k, std::string_view name) const { return find ? find(k, name) : 0; }
    // The named record, else the standard one of its kind (layer 0, style Standard ...).
    uint64_t FindOrStandard(RecordKind k, std::string_view name) const;
    bool Written(uint64_t h) const { return h != 0 && (!written || written(h)); }
};

// One application's extended data as stored: the APPID handle and the item bytes.
struct XdataBlock {
    uint64_t appHandle = 0;
    std::vector<uint8_t> bytes;
};

// What every object starts with.
struct ObjectHead {
    int type = 0; // fixed type, or class number (>= 500)
    uint64_t handle = 0;
    uint64_t owner = 0;
    std::vector<uint64_t> reactors;
    uint64_t xdict = 0; // 0: none
    std::vector<XdataBlock> xdata;
    std::vector<uint8_t> graphics; // an entity's proxy graphics; empty: none
};

// Where an entity stands in the drawing, as the plan decides it.
struct EntityPlace {
    uint64_t owner = 0; // block record; for ATTRIB/VERTEX/SEQEND the INSERT or POLYLINE
    int entmode = 0;    // 0 owner stored, 1 paper space, 2 model space (owner implied)
    // R13-R2000: the neighbours in the owner's chain of entities (0 at its ends).
    uint64_t prev = 0, next = 0;
};

// The common entity data after the object head.
struct EntityHead {
    int entmode = 0;
    uint64_t prev = 0, next = 0;
    Color color;
    double linetypeScale = 1;
    int linetypeFlags = 0; // 0 ByLayer, 1 ByBlock, 2 Continuous, 3 handle
    uint64_t linetype = 0; // the record (R13/R14 store ByBlock and Continuous by handle too)
    uint64_t layer = 0;
    uint64_t bookColor = 0; // the DBCOLOR of a colour-book colour (2004 on), 0: none
    int plotStyleFlags = 0;
    uint64_t plotStyle = 0;
    int materialFlags = 0;
    uint64_t material = 0;
    bool invisible = false;
    int lineweight = 29; // the stored index: 0..23 the fixed widths, 29 ByLayer, 30 ByBlock, 31
                         // Default
    bool inDataStore = false; // 2013+: the data store holds the entity's binary data
};

// Extended data of the model (1001 application, then its 1000.. groups) as stored blocks.
// Applications the plan has no APPID for are left out and named in `leftOut`.
std::vector<XdataBlock> EncodeXdata(const cad::Tags& xdata, const EncodeContext& ctx,
                                    std::vector<std::string>& leftOut);
// Reactors and extension dictionary of 102 groups ({ACAD_REACTORS 330 ..},
// {ACAD_XDICTIONARY 360}), only those written.
void ReadAppData(const cad::Tags& appData, const EncodeContext& ctx, ObjectHead& head);
// The stored lineweight index of a model lineweight (1/100 mm or ByLayer/ByBlock/Default).
int LineweightIndex(int lineweight);
// The common part of an entity of the model.
ObjectHead EntityObjectHead(const cad::Entity& e, int type, uint64_t handle,
                            const EntityPlace& place, const EncodeContext& ctx,
                            std::vector<std::string>& leftOut);
// The DBCOLOR a colour-book colour refers to (2004 on), 0 when none is written.
uint64_t BookColorOf(const cad::Color& c, const EncodeContext& ctx);
EntityHead EntityHeadOf(const cad::Entity& e, const EntityPlace& place, const EncodeContext& ctx);

class ObjectWriter {
  public:
    // The context must outlive the writer; one writer serves any number of objects.
    explicit ObjectWriter(const EncodeContext& ctx);

    const EncodeContext& context() const { return m_ctx; }
    Version version() const { return m_ctx.version; }

    void BeginObject(const ObjectHead& head);
    void BeginEntity(const ObjectHead& head, const EntityHead& e);

    BitWriter& dat() { return m_dat; }
    BitWriter& str() { return m_ctx.version >= Version::R2007 ? m_str : m_dat; }
    BitWriter& hdl() { return m_hdl; }
    // Text field: 8-bit in the data up to 2004, UTF-16 in the string stream from 2007.
    void TV(std::string_view utf8);
    void Hd(uint8_t code, uint64_t handle) { m_hdl.WriteH(code, handle); }
    void CMC(const Color& c) {
        m_dat.WriteCMC(c, m_ctx.version >= Version::R2007 ? &m_str : nullptr);
    }

    EncodedObject Finish();

  private:
    void Head(const ObjectHead& head, bool entity);

    const EncodeContext& m_ctx; // outlives the writer
    BitWriter m_dat, m_str, m_hdl;
    uint64_t m_handle = 0;
    size_t m_sizeAt = 0; // where the RL bit size goes
};

} // namespace cad::dwg
