#pragma once
// What the layers of the DWG writer hand each other.
//
//   encoding (BitWriter, ObjectWriter, entity encoders) -> EncodedObject
//   plan, tables, objects, header, classes              -> EncodedDrawing
//   files (FileWriterR15 / R2004 / R2007, WriteDwg)     <- EncodedDrawing
//
// The file layer knows nothing of the drawing: it lays out the bytes given here, builds the
// object map from the objects' handles and their offsets, and adds the version's own
// sections (file header, locators, second header, page and section maps, aux header).
// Everything here is a value; nothing points into the source drawing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DwgVersion.h"
#include "cad/Version.h"
#include "cad/dwg/WriteDwg.h"

namespace cad::dwg {

// How a version's file is organised: section locators (R13-2000), pages with maps (2004
// family), Reed-Solomon coded pages with 64-bit CRCs (2007).
enum class Organisation { Locators, Pages, CodedPages };

// The versions the writer produces and how their files are organised: the one table the
// file layer, the header frame and the encoders take version facts from.
struct FileVersion {
    cad::Version model;
    Version file;
    const char* magic;   // first six bytes
    uint8_t maintenance; // file header byte 0x0B; from AC1024 on the header and classes
                         // frames carry the extra RL (maintenance > 3 in 2010 and 2013)
    uint16_t auxCode;    // the version number of the aux header ("AC1015" = 23)
    Organisation organisation;
};
inline constexpr FileVersion kFileVersions[] = {
    {cad::Version::AC1012, Version::R13, "AC1012", 0, 19, Organisation::Locators},
    {cad::Version::AC1014, Version::R14, "AC1014", 0, 21, Organisation::Locators},
    {cad::Version::AC1015, Version::R2000, "AC1015", 0, 23, Organisation::Locators},
    {cad::Version::AC1018, Version::R2004, "AC1018", 0, 25, Organisation::Pages},
    {cad::Version::AC1021, Version::R2007, "AC1021", 0, 27, Organisation::CodedPages},
    {cad::Version::AC1024, Version::R2010, "AC1024", 6, 29, Organisation::Pages},
    {cad::Version::AC1027, Version::R2013, "AC1027", 8, 31, Organisation::Pages},
    {cad::Version::AC1032, Version::R2018, "AC1032", 0, 33, Organisation::Pages},
};
// nullptr for versions the writer does not produce (AC1009).
inline const FileVersion* FindFileVersion(cad::Version v) {
    for (const FileVersion& f : kFileVersions)
        if (f.model == v)
            return &f;
    return nullptr;
}
inline const FileVersion* FindFileVersion(Version v) {
    for (const FileVersion& f : kFileVersions)
        if (f.file == v)
            return &f;
    return nullptr;
}

// One object exactly as stored in the objects area: MS size (AC1024+: MC size of the handle
// stream), the bits of the object padded to bytes, CRC16 (seed 0xC0C1) over size and
// bits. The file layer copies these bytes unchanged and records where they start.
struct EncodedObject {
    uint64_t handle = 0;
    std::vector<uint8_t> bytes;
};

// The handles the file layer writes outside the objects: the R13-R2000 second header
// lists them, and the aux header and file header repeat some. 0 when absent.
struct RootHandles {
    uint64_t blockControl = 0, layerControl = 0, styleControl = 0, linetypeControl = 0,
             viewControl = 0, ucsControl = 0, vportControl = 0, appidControl = 0,
             dimstyleControl = 0, vxControl = 0;
    uint64_t namedObjects = 0;     // the root dictionary
    uint64_t mlineStyleDict = 0;   // ACAD_MLINESTYLE
    uint64_t groupDict = 0;        // ACAD_GROUP
    uint64_t modelSpaceRecord = 0; // *Model_Space block record
    uint64_t paperSpaceRecord = 0;
};

// A whole drawing encoded for one version, ready to be laid out.
struct EncodedDrawing {
    Version version = Version::R2000; // file generation (R13 ... R2018)
    // Written to the file header; the header and classes frames depend on it (2010, 2013).
    // A drawing encoded afresh takes FileVersion::maintenance.
    int maintenance = 0;
    int codePage = 30; // ANSI_1252
    // Whole section bodies as an R2000 file holds them: start sentinel, RL size (and the
    // extra RL where the version has it), data, CRC16, end sentinel.
    std::vector<uint8_t> header;
    std::vector<uint8_t> classes;
    // Every object in the order it is to be stored; handles unique, each > 0.
    std::vector<EncodedObject> objects;
    // 2013+: the data store section (modeler bodies by entity handle), laid out when given.
    std::vector<uint8_t> dataStore;
    uint64_t handseed = 1; // the next free handle ($HANDSEED)
    RootHandles roots;
    // Julian dates (day + fraction) for the aux header; 0 when unknown.
    double createDate = 0, updateDate = 0;
    int measurement = 0; // $MEASUREMENT: 0 English, 1 metric (the template section)
    WriteNote note;
};

// The file layer: lays `d` out as the organisation of d.version requires. Returns the
// file's bytes; false with a one-line reason when the drawing cannot be laid out.
bool LayOutFileR15(const EncodedDrawing& d, std::vector<uint8_t>& file, std::string& error);
bool LayOutFileR2004(const EncodedDrawing& d, std::vector<uint8_t>& file, std::string& error);
bool LayOutFileR2007(const EncodedDrawing& d, std::vector<uint8_t>& file, std::string& error);
// The one of the three that d.version's organisation takes.
bool LayOutFile(const EncodedDrawing& d, std::vector<uint8_t>& file, std::string& error);

// The plan layer's whole work, for the file layer: `d` made fit for `target` as the DXF
// writer does it, every object encoded, the header and classes sections built, the note
// filled in. False with a one-line reason when the drawing cannot be encoded.
bool EncodeDrawing(cad::Drawing d, cad::Version target, EncodedDrawing& out, std::string& error);

} // namespace cad::dwg
