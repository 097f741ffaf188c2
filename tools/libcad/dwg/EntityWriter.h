#pragma once
// Entity encoders: every kind of cad::EntityData, the mirror of the reader's entity
// decoders (GeometryEntitiesWriter.cpp, TextEntitiesWriter.cpp, RawEntitiesWriter.cpp for
// the kinds the model holds as groups).
//
//   std::vector<EncodedObject> out;
//   EntityEncoding r = EncodeEntity(entity, place, ctx, out);
//
// appends the entity and what it carries in file order: an INSERT with its ATTRIBs and
// SEQEND, a POLYLINE with its VERTEXes and SEQEND. Their handles are the model's
// (Attrib entities, Vertex::handle, seqendHandle), or ctx.newHandle() where 0. BLOCK and
// ENDBLK belong to the block records (tables layer) and are written with ObjectWriter.
#include <string>
#include <string_view>
#include <vector>

#include "ObjectWriter.h"

namespace cad::dwg {

struct EntityEncoding {
    bool encoded = false;    // false: nothing was appended, `leftOut` names the kind
    std::string leftOut;     // DXF name of what could not be encoded
    std::string convertedTo; // when encoded as another kind (ACAD_TABLE as its INSERT)
    // Parts the entity lost on the way (extended data of an unknown application, a
    // colour-book name, ...), one line each, for the note.
    std::vector<std::string> notes;
    // 2013+: the modeler body that goes into the data store under the entity's handle (the
    // entity says that it has one there).
    std::string storedBody;
};

EntityEncoding EncodeEntity(const cad::Entity& e, const EntityPlace& place,
                            const EncodeContext& ctx, std::vector<EncodedObject>& out);
// The same through a writer of the caller's (of the same context), whose buffers serve
// entity after entity.
EntityEncoding EncodeEntity(const cad::Entity& e, const EntityPlace& place, ObjectWriter& w,
                            std::vector<EncodedObject>& out);

// ---- Inside the encoders ----

// One entity being encoded: its writer, its place and where its objects go.
struct EntityJob {
    const EncodeContext& ctx;
    const cad::Entity& e;
    EntityPlace place;
    ObjectWriter& w;
    std::vector<EncodedObject>& out;
    EntityEncoding& result;

    Version v() const { return ctx.version; }
    BitWriter& d() { return w.dat(); }
    // Starts the entity's own object (handle e.handle) of a type, with the graphics it
    // carries beside its data (a table's), if any.
    void Begin(int type, std::vector<uint8_t> graphics = {});
    // Starts a part owned by the entity (ATTRIB, VERTEX, SEQEND) with the properties of
    // `props` and the handle given.
    void BeginPart(int type, uint64_t handle, const cad::Entity& props, const EntityPlace& at,
                   std::vector<uint8_t> graphics = {});
    void End();
    // Handle of a part, numbered now when the plan left it 0.
    uint64_t PartHandle(uint64_t h) const { return h ? h : ctx.newHandle ? ctx.newHandle() : 0; }
    // Fails the whole entity: nothing of it is kept.
    bool Fail(std::string why);
};

// The kinds, one function each, grouped as the reader has them. Each returns false after
// job.Fail when the kind cannot be encoded for the version.
bool Encode(EntityJob& j, const cad::Text& t);
bool Encode(EntityJob& j, const cad::Attrib& a);
bool Encode(EntityJob& j, const cad::AttDef& a);
bool Encode(EntityJob& j, const cad::MText& m);
bool Encode(EntityJob& j, const cad::Line& l);
bool Encode(EntityJob& j, const cad::Point& p);
bool Encode(EntityJob& j, const cad::Circle& c);
bool Encode(EntityJob& j, const cad::Arc& a);
bool Encode(EntityJob& j, const cad::Ellipse& el);
bool Encode(EntityJob& j, const cad::LwPolyline& p);
bool Encode(EntityJob& j, const cad::Polyline& p);
bool Encode(EntityJob& j, const cad::Spline& s);
bool Encode(EntityJob& j, const cad::Insert& ins);
bool Encode(EntityJob& j, const cad::Dimension& dim);
bool Encode(EntityJob& j, const cad::Hatch& h);
bool Encode(EntityJob& j, const cad::Solid& s);
bool Encode(EntityJob& j, const cad::Trace& t);
bool Encode(EntityJob& j, const cad::Face3D& f);
bool Encode(EntityJob& j, const cad::Leader& l);
bool Encode(EntityJob& j, const cad::MLine& m);
bool Encode(EntityJob& j, const cad::Ray& r);
bool Encode(EntityJob& j, const cad::XLine& x);
bool Encode(EntityJob& j, const cad::Viewport& vp);
bool Encode(EntityJob& j, const cad::Image& im);
bool Encode(EntityJob& j, const cad::Wipeout& wo);
bool Encode(EntityJob& j, const cad::UnknownEntity& u);
// REGION, 3DSOLID, BODY (object type `type`): the body inline up to 2010, in the data
// store from 2013.
bool EncodeModeler(EntityJob& j, const cad::UnknownEntity& u, int type);
// MULTILEADER from its groups, 2000 on.
bool EncodeMLeader(EntityJob& j, const cad::UnknownEntity& u);
// ACAD_TABLE with its cells (TableEntityWriter.cpp), for the versions that store them there
// and groups that describe them.
bool TableEncodesWithCells(const EntityJob& j, const cad::UnknownEntity& u);
bool EncodeTable(EntityJob& j, const cad::UnknownEntity& u);
// ACAD_PROXY_ENTITY from its groups: graphics, the application's data and object ids.
bool EncodeProxyEntity(EntityJob& j, const cad::UnknownEntity& u);
// LIGHT from its groups, 2000 on.
bool EncodeLight(EntityJob& j, const cad::UnknownEntity& u);
// MESH from its groups, 2000 on.
bool EncodeMesh(EntityJob& j, const cad::UnknownEntity& u);
// PDFUNDERLAY, DWFUNDERLAY, DGNUNDERLAY from their groups, 2000 on; their definitions.
bool IsUnderlay(std::string_view dxf);
bool EncodeUnderlay(EntityJob& j, const cad::UnknownEntity& u);
void WriteUnderlayDefinition(ObjectWriter& w, const cad::Tags& tags);
// HELIX from its groups (the spline it is built on, then its own), 2000 on.
bool EncodeHelix(EntityJob& j, const cad::UnknownEntity& u);
// A spline's data after its common part (a SPLINE's, a HELIX's).
void WriteSplineBody(EntityJob& j, const cad::Spline& s);

// Shared by the families.
// The scale of an INSERT (or a table) in its stored form: per axis up to R14, then by the
// flags that spare the defaults.
void WriteScale(BitWriter& r, const cad::Vec3& s);

inline Point3 P3(const cad::Vec3& v) {
    return Point3{v.x, v.y, v.z};
}
inline Point2 P2(const cad::Vec3& v) {
    return Point2{v.x, v.y};
}
inline double Rad(double deg) {
    return deg * 0.017453292519943295;
}
// The text body TEXT, ATTRIB and ATTDEF share (after the common entity data); `props`
// gives extrusion and thickness.
void WriteTextBody(EntityJob& j, const cad::Entity& props, const cad::Text& t);
// One ATTRIB object: of an INSERT, or standing alone.
void WriteAttrib(EntityJob& j, const cad::Entity& props, const cad::Attrib& a, uint64_t handle,
                 const EntityPlace& at);
// The properties a part (VERTEX, SEQEND) takes from its entity: layer, linetype, colour,
// lineweight ... but no extended data, reactors or geometry.
cad::Entity PartProperties(const cad::Entity& e);

} // namespace cad::dwg
