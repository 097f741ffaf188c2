#include "KindPieces.h"

#include "conversion/ComboItems.h"
#include "conversion/PathText.h"
#include "conversion/UniqueTimeStamps.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace conversion {

namespace {

// Options of OdPdfExportEx.exe after its output path, in their fixed order.
void AppendPdfOptions(CommandLine& c, const ConversionOptions& o, const std::string& res,
                      std::string& strPageSize) {
    if (!o.colourOutput)
        c.Text(" --outputcolor GrayClr");
    if (!o.keepBackground)
        c.Text(" ").Text("--bkcolor black");
    if (o.pageSize) {
        c.Text(" ").Text("--paper Custom ");
        if (const auto& size = o.pageSize->size) {
            strPageSize = o.pageSize->text;
            c.Text("--paper-width ").Text(size->width).Text(" ");
            c.Text("--paper-height ").Text(size->height);
        }
    }
    c.Text(" ").Text("--geom-res ").Text(" ").Text(res).Text(" ");
    c.Text("--color-res").Text(" ").Text(res).Text(" ");
    c.Text("--bw-res").Text(" ").Text(res).Text(" ");
    c.Text(o.colourOutput ? " --color-policy AsIs" : " --color-policy Gray");
}

// " ", Q(output), " ", word.
void OutputAnd(CmdLineResult& r, std::string word) {
    r.args.Text(" ").Quoted(r.output).Text(" ").Text(std::move(word));
}

// The work folder without its final "/", as mudraw.exe takes it.
std::string WorkFolderBare(const BuildEnv& env) {
    std::string work = WorkFolderOf(env);
    if (!work.empty() && work.back() == '/')
        work.pop_back();
    return work;
}

} // namespace

void VersionPieces(const KindInput& k, CmdLineResult& r) {
    const bool dwg = k.options.targetDwg;
    r.args.Text(" ").Quoted(r.output).Text(" ");
    r.args.Text(std::string(VersionWord(*k.options.cadVersionIndex).value_or("")));
    r.args.Text(dwg ? " dwg" : " dxf");
}

void Cad2PdfPieces(const KindInput& k, CmdLineResult& r) {
    r.args.Text(" ").Quoted(r.output).Text(" ");
    AppendPdfOptions(r.args, k.options, k.options.resolution, r.strPageSize);
}

void Cad2PicPieces(const KindInput& k, CmdLineResult& r) {
    // The intermediate PDF lies in the work folder, named like the output.
    constexpr std::string_view kPdf = ".pdf";
    std::string temp = WorkFolderOf(k.env);
    if (!k.options.toInputFolder)
        temp = FitLastComponent(temp + std::string(k.stem), kStampBytes + kPdf.size());
    temp += k.stamps.Take([&](const std::string& t) { return temp + t + std::string(kPdf); });
    r.strTempPath = temp + std::string(kPdf);
    r.args.Text(" ").Quoted(r.strTempPath).Text(" ");
    AppendPdfOptions(r.args, k.options, std::string(kDefaultResolution), r.strPageSize);
}

void Pdf2DwgPieces(const KindInput& k, CmdLineResult& r) {
    const std::string work = WorkFolderOf(k.env);
    const std::string folder = work + k.stamps.Take([&](const std::string& t) { return work + t; });
    k.env.fs.CreateDirectory(folder);
    r.strTempPath = folder + "/" + k.stamps.Take([&](const std::string& t) {
        return folder + "/" + t + ".dxf";
    }) + ".dxf";
    r.args.Text(" ").Quoted(r.strTempPath);
}

void OutputPieces(const KindInput&, CmdLineResult& r) {
    r.args.Text(" ").Quoted(r.output);
}

void Dwg2DxfPieces(const KindInput&, CmdLineResult& r) {
    OutputAnd(r, "DWG2DXF dxf");
}

void Dxf2DwgPieces(const KindInput&, CmdLineResult& r) {
    OutputAnd(r, "DXF2DWG dwg");
}

void Dwg2DwfPieces(const KindInput&, CmdLineResult& r) {
    OutputAnd(r, "B6");
}

void Cad2PicSecondPieces(const KindInput& k, CmdLineResult& r) {
    CommandLine& c = r.second;
    const ConversionOptions& o = k.options;
    if (o.imageType == "svg") {
        c.Text(" -a ").Quoted(WorkFolderBare(k.env));
    } else {
        c.Text(" -B 1000");
    }
    // Without a page size the pages are rendered at the combo's default size.
    const PageSize size = o.pageSize && o.pageSize->size
                              ? *o.pageSize->size
                              : *SplitPageSize(kPageSizesCad2Pic[kDefaultPageSizeIndex]);
    c.Text(" -w ").Text(size.width).Text(" -h ").Text(size.height);
    c.Text(" -o ").Quoted(r.output + "/%d." + o.imageType);
    c.Text(" ").Quoted(r.strTempPath);
}

void Pdf2DwgSecondPieces(const KindInput&, CmdLineResult& r) {
    r.second.Text(" ").Quoted(r.strTempPath).Text(" ").Quoted(r.output);
    r.second.Text(" ").Text("DXF2DWG dwg");
}

} // namespace conversion
