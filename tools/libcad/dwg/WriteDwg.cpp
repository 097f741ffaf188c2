// The entry of the DWG writer: plan and encode (EncodeDrawing), lay the file out as the
// version's organisation requires, write it under a temporary name and rename it.
#include "cad/dwg/WriteDwg.h"

#include <exception>
#include <new>

#include "WriterTypes.h"
#include "cad/AtomicFile.h"

namespace cad::dwg {

bool CanWriteDwg(cad::Version v) {
    return FindFileVersion(v) != nullptr;
}

cad::Status WriteDwgBuffer(cad::Drawing&& d, cad::Version v, std::vector<uint8_t>& file,
                           WriteNote& note) {
    note = {};
    file.clear();
    const FileVersion* fv = FindFileVersion(v);
    if (!fv)
        return cad::Status::Error("DWG " + std::string(cad::VersionName(v)) + " cannot be written");
    std::string error;
    try {
        EncodedDrawing enc;
        if (!EncodeDrawing(std::move(d), v, enc, error))
            return cad::Status::Error("cannot encode the drawing: " + error);
        bool laidOut =
            fv->paged ? LayOutFileR2004(enc, file, error) : LayOutFileR15(enc, file, error);
        if (!laidOut) {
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
    if (!FindFileVersion(v)) // refused before any copy is made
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
