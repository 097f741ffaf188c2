// The entry of the DWG writer: plan and encode (EncodeDrawing), lay the file out as the
// version's organisation requires, write it under a temporary name and rename it.
#include "cad/dwg/WriteDwg.h"

#include <exception>
#include <new>

#include "Pre13Writer.h"
#include "WriterTypes.h"
#include "cad/AtomicFile.h"

namespace cad::dwg {

bool CanWriteDwg(cad::Version v) {
    return FindFileVersion(v) != nullptr || v == cad::Version::AC1009;
}

bool LayOutFile(const EncodedDrawing& d, std::vector<uint8_t>& file, std::string& error) {
    const FileVersion* fv = FindFileVersion(d.version);
    if (!fv) {
        error = "no file organisation for this version";
        return false;
    }
    switch (fv->organisation) {
    case Organisation::Locators:
        return LayOutFileR15(d, file, error);
    case Organisation::Pages:
        return LayOutFileR2004(d, file, error);
    case Organisation::CodedPages:
        return LayOutFileR2007(d, file, error);
    }
    return false;
}

cad::Status WriteDwgBuffer(cad::Drawing&& d, cad::Version v, std::vector<uint8_t>& file,
                           WriteNote& note) {
    note = {};
    file.clear();
    if (v == cad::Version::AC1009) // the organisation before R13, a writer of its own
        return WritePre13Buffer(d, file, note);
    const FileVersion* fv = FindFileVersion(v);
    if (!fv)
        return cad::Status::Error("DWG " + std::string(cad::VersionName(v)) + " cannot be written");
    std::string error;
    try {
        EncodedDrawing enc;
        if (!EncodeDrawing(std::move(d), v, enc, error))
            return cad::Status::Error("cannot encode the drawing: " + error);
        if (!LayOutFile(enc, file, error)) {
            file.clear();
            return cad::Status::Error("cannot lay out the DWG file: " + error);
        }
        note = std::move(enc.note);
    } catch (const std::bad_alloc&) {
        file.clear();
        return cad::Status::Error("out of memory while writing the drawing");
    } catch (const std::exception& e) {
        file.clear();
        return cad::Status::Error(std::string("cannot write the drawing: ") + e.what());
    }
    return cad::Status::Ok();
}

cad::Status WriteDwgBuffer(const cad::Drawing& d, cad::Version v, std::vector<uint8_t>& file,
                           WriteNote& note) {
    if (!CanWriteDwg(v)) // refused before any copy is made
        return WriteDwgBuffer(cad::Drawing(), v, file, note);
    return WriteDwgBuffer(cad::Drawing(d), v, file, note);
}

cad::Status WriteDwg(cad::Drawing&& d, cad::Version v, const std::string& path, WriteNote& note) {
    std::vector<uint8_t> file;
    if (cad::Status s = WriteDwgBuffer(std::move(d), v, file, note); !s)
        return s;
    return cad::WriteFileAtomically(path, file.data(), file.size());
}

cad::Status WriteDwg(const cad::Drawing& d, cad::Version v, const std::string& path,
                     WriteNote& note) {
    std::vector<uint8_t> file;
    if (cad::Status s = WriteDwgBuffer(d, v, file, note); !s)
        return s;
    return cad::WriteFileAtomically(path, file.data(), file.size());
}

} // namespace cad::dwg
