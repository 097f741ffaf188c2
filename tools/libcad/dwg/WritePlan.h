#pragma once
// What a DWG of one version holds for a drawing, decided before anything is encoded: the
// drawing made fit for the version (as the DXF writer does it), the required objects it
// lacked, every handle (a DXF source's kept, the rest numbered after them), the control
// objects, the layouts of the layout blocks, and the handles the header points at.
//
//   WritePlan plan = MakeWritePlan(drawing, cad::Version::AC1015);
//   EncodeContext ctx = plan.Context(classes);   // for ObjectWriter and the encoders
//
// The plan owns its copy of the drawing; the encoders read it, the plan numbers the parts
// they find unnumbered (NewHandle) and keeps HANDSEED above everything.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "HeaderVarsWriter.h"
#include "ObjectWriter.h"
#include "WriterTypes.h"
#include "cad/Drawing.h"

namespace cad::dwg {

class ClassRegistry;

class WritePlan : public HeaderHandles {
  public:
    cad::Drawing drawing; // prepared for the version; handles assigned
    Version version = Version::R2000;
    int codePage = 30;
    RootHandles roots;
    uint64_t vxControl = 0; // R13-R2000 viewport entity header control
    uint64_t plotStyle = 0; // the default plot style layers point at (2000 on), 0: none
    // Objects the plan made because the source lacks them: the note counts only the
    // source's own.
    std::unordered_set<uint64_t> created;
    // What a DWG source stored undecoded and this version carries on as it was: handle ->
    // index into drawing.storedDwg.
    std::unordered_map<uint64_t, size_t> stored;
    WriteNote note;

    // Handle of a named record (case-insensitive), 0 when there is none.
    uint64_t Find(RecordKind k, std::string_view name) const;
    uint64_t Find(HvRef ref, const std::string& name) const override;
    // Whether the object of handle h is planned to be written.
    bool Planned(uint64_t h) const { return h != 0 && m_planned.count(h) != 0; }
    // Takes an entity and the parts it carries (vertices, attributes, SEQEND) out.
    void Unplan(const cad::Entity& e);
    uint64_t NewHandle();
    uint64_t handseed() const { return m_next; }
    // The linetypes in the order their control object lists them (ByLayer and ByBlock
    // last), which is also the index MLINESTYLE lines refer to before 2018.
    std::vector<const cad::Linetype*> LinetypesInControlOrder() const;

    // The context for encoding objects of this plan; `classes` numbers the custom kinds.
    EncodeContext Context(ClassRegistry& classes, cad::TextEncoder* text);

  private:
    friend WritePlan MakeWritePlan(cad::Drawing&& d, cad::Version target);
    void Index();
    void Plan(uint64_t h) {
        if (h)
            m_planned.insert(h);
    }
    void Plan(const cad::Entity& e);

    std::map<std::string, uint64_t> m_names[9]; // per RecordKind, then UCS; upper-case
    std::unordered_set<uint64_t> m_planned;
    uint64_t m_next = 1;
};

// Prepares `d` for `target` (AC1012 ... AC1032 except AC1021) and plans its objects.
WritePlan MakeWritePlan(const cad::Drawing& d, cad::Version target);
// The same on a drawing given up: prepared where it is, not copied.
WritePlan MakeWritePlan(cad::Drawing&& d, cad::Version target);

// The DXF name under which the note counts an object kind ("objects LAYOUT").
std::string ObjectNoteName(const std::string& dxfName);

} // namespace cad::dwg
