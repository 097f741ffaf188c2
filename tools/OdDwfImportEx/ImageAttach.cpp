#include "ImageAttach.h"
#include "Picture.h"
#include "cad/DxfReader.h"
#include "cad/DxfWriter.h"
#include <filesystem>
#include <fstream>

#include "outputfile/AtomicFile.h"

namespace dwfimport {
namespace {

namespace fs = std::filesystem;

cad::Object MakeObject(std::string name, cad::Handle h, cad::Handle owner, cad::Tags body) {
    cad::Object o;
    o.dxfName = std::move(name);
    o.handle = h;
    o.owner = owner;
    o.tags = {{5, cad::FormatHandle(h)}, {330, cad::FormatHandle(owner)}};
    o.tags.insert(o.tags.end(), body.begin(), body.end());
    return o;
}

// A picture is there whole or not at all.
bool WritePicture(const fs::path& path, const std::string& bytes) {
    outputfile::AtomicFile file(path.string());
    {
        std::ofstream f(file.TempPath(), std::ios::binary | std::ios::trunc);
        if (!f.write(bytes.data(), std::streamsize(bytes.size())) || !f.flush())
            return false;
    }
    std::string error;
    return file.Commit(error);
}

} // namespace

cad::Status AttachImages(cad::Drawing& d, const std::vector<PlacedImage>& images,
                         const std::string& output, std::vector<std::string>& written,
                         std::map<std::string, std::size_t>& leftOut) {
    // The drawing's own dictionaries come from the writer: let it make them.
    std::string text;
    if (cad::Status s = cad::WriteDxfToString(d, text, {}); !s)
        return s;
    cad::Drawing full;
    if (cad::Status s = cad::ReadDxfBuffer(text.data(), text.size(), full); !s)
        return s;
    if (full.objects.empty() || full.objects.front().dxfName != "DICTIONARY")
        return cad::Status::Error("the drawing has no root dictionary to hold its images");
    cad::Handle next = full.NextHandle();
    cad::Handle dict = next++;
    cad::Tags dictBody = {{100, "AcDbDictionary"}, {281, 1}};
    std::vector<cad::Object> defs;
    fs::path out(output);
    int n = 0;
    for (const PlacedImage& placed : images) {
        std::string why;
        std::string png = PictureAsPng(placed.image, why);
        if (png.empty()) {
            ++leftOut[why];
            continue;
        }
        std::string name = out.stem().string() + "_" + std::to_string(++n) + ".png";
        fs::path path = out.parent_path() / name;
        if (!WritePicture(path, png))
            return cad::Status::Error("cannot write the picture " + path.string());
        written.push_back(path.string());
        cad::Handle def = next++, reactor = next++, entity = next++;
        dictBody.push_back({3, out.stem().string() + "_" + std::to_string(n)});
        dictBody.push_back({350, cad::FormatHandle(def)});
        const cad::Image& img = *placed.entity.As<cad::Image>();
        defs.push_back(MakeObject("IMAGEDEF", def, dict,
                                  {{100, "AcDbRasterImageDef"},
                                   {90, 0},
                                   {1, name},
                                   {10, img.sizeU},
                                   {20, img.sizeV},
                                   {11, 1.0},
                                   {21, 1.0},
                                   {280, 1},
                                   {281, 0}}));
        defs.push_back(MakeObject(
            "IMAGEDEF_REACTOR", reactor, entity,
            {{100, "AcDbRasterImageDefReactor"}, {90, 2}, {330, cad::FormatHandle(entity)}}));
        cad::Entity e = placed.entity;
        e.handle = entity;
        cad::Image& ref = *e.As<cad::Image>();
        ref.imageDef = def;
        ref.imageDefReactor = reactor;
        cad::Block* block =
            placed.block.empty() ? &full.ModelSpace() : full.FindBlock(placed.block);
        if (!block)
            return cad::Status::Error("no block " + placed.block + " for an image");
        block->entities.push_back(std::move(e));
    }
    if (n > 0) {
        cad::Object& root = full.objects.front();
        root.tags.push_back({3, "ACAD_IMAGE_DICT"});
        root.tags.push_back({350, cad::FormatHandle(dict)});
        full.objects.push_back(MakeObject("DICTIONARY", dict, root.handle, dictBody));
        full.objects.insert(full.objects.end(), defs.begin(), defs.end());
    }
    d = std::move(full);
    return cad::Status::Ok();
}

} // namespace dwfimport
