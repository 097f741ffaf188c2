#include "conversion/CmdLineBuilder.h"

#include "conversion/ComboItems.h"
#include "conversion/ConverterTools.h"
#include "conversion/PathText.h"
#include "conversion/UniqueTimeStamps.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace conversion {

namespace {

void Log(const BuildEnv& env, const std::string& record) {
    if (env.log) env.log(record);
}

// What the final output adds to the base B; the uniqueness of B is checked on it.
std::string_view FinalSuffix(const std::optional<ConversionKind>& kind,
                             const ConversionOptions& o) {
    if (!kind) return {};
    switch (*kind) {
        case ConversionKind::VersionToDwg: return o.cadVersionIndex ? ".dwg" : "";
        case ConversionKind::VersionToDxf: return o.cadVersionIndex ? ".dxf" : "";
        case ConversionKind::Cad2Pdf: return ".pdf";
        case ConversionKind::Pdf2Dwg:
        case ConversionKind::Dxf2Dwg:
        case ConversionKind::Dwf2Dwg: return ".dwg";
        case ConversionKind::Dwg2Dxf: return ".dxf";
        case ConversionKind::Dwg2Dwf: return ".dwf";
        case ConversionKind::Cad2Pic:
        case ConversionKind::Pdf2Dxf: break;  // the folder B itself
    }
    return {};
}

// Options of OdPdfExportEx.exe after its output path, in their fixed order.
void AppendPdfOptions(CommandLine& c, const ConversionOptions& o, const std::string& res,
                      std::string& strPageSize) {
    if (!o.colourOutput) c.Text(" --outputcolor GrayClr");
    if (!o.keepBackground) c.Text(" ").Text("--bkcolor black");
    if (o.pageSize) {
        c.Text(" ").Text("--paper Custom ");
        if (const auto size = SplitPageSize(*o.pageSize)) {
            strPageSize = *o.pageSize;
            c.Text("--paper-width ").Text(size->width).Text(" ");
            c.Text("--paper-height ").Text(size->height);
        }
    }
    c.Text(" ").Text("--geom-res ").Text(" ").Text(res).Text(" ");
    c.Text("--color-res").Text(" ").Text(res).Text(" ");
    c.Text("--bw-res").Text(" ").Text(res).Text(" ");
    c.Text(o.colourOutput ? " --color-policy AsIs" : " --color-policy Gray");
}

// The pieces after Q(in) and the out-values of one kind; B is `base`.
void AppendKindPieces(ConversionKind kind, const std::string& in, const ConversionOptions& o,
                      const BuildEnv& env, UniqueTimeStamps& stamps, const std::string& base,
                      CmdLineResult& r) {
    const std::string stem(StemOf(in));
    CommandLine& c = r.args;
    switch (kind) {
        case ConversionKind::VersionToDwg:
        case ConversionKind::VersionToDxf: {
            if (!o.cadVersionIndex) break;
            const bool dwg = kind == ConversionKind::VersionToDwg;
            r.strOutPath = base + (dwg ? ".dwg" : ".dxf");
            c.Text(" ").Quoted(r.strOutPath).Text(" ");
            c.Text(std::string(VersionWord(*o.cadVersionIndex).value_or("")));
            c.Text(dwg ? " dwg" : " dxf");
            break;
        }
        case ConversionKind::Cad2Pdf:
            r.strOutPath = base + ".pdf";
            c.Text(" ").Quoted(r.strOutPath).Text(" ");
            AppendPdfOptions(c, o, o.resolution, r.strPageSize);
            break;
        case ConversionKind::Cad2Pic:
            r.strTempPath += ".pdf";
            r.strOutType = o.imageType;
            c.Text(" ").Quoted(r.strTempPath).Text(" ");
            AppendPdfOptions(c, o, std::string(kDefaultResolution), r.strPageSize);
            break;
        case ConversionKind::Pdf2Dwg: {
            const std::string work = platform::OutputFolderOf(env.moduleDir, env.fs);
            const std::string folder =
                work + stamps.Take([&](const std::string& t) { return work + t; });
            env.fs.CreateDirectory(folder);
            r.strTempPath = folder + "/" + stamps.Take([&](const std::string& t) {
                return folder + "/" + t + ".dxf";
            }) + ".dxf";
            r.strOutType = ".dwg";
            c.Text(" ").Quoted(r.strTempPath);
            break;
        }
        case ConversionKind::Pdf2Dxf:
            env.fs.CreateDirectory(base);
            r.strOutPath = base + "/" + stem + ".dxf";
            r.strOutType = ".dxf";
            c.Text(" ").Quoted(r.strOutPath);
            break;
        case ConversionKind::Dwg2Dxf:
            r.strOutPath = base + ".dxf";
            c.Text(" ").Quoted(r.strOutPath).Text(" ").Text("DWG2DXF dxf");
            break;
        case ConversionKind::Dxf2Dwg:
            r.strOutPath = base + ".dwg";
            c.Text(" ").Quoted(r.strOutPath).Text(" ").Text("DXF2DWG dwg");
            break;
        case ConversionKind::Dwf2Dwg:
            r.strOutPath = base + ".dwg";
            r.strOutType = ToLowerAscii(ExtensionOf(in));
            c.Text(" ").Quoted(r.strOutPath);
            break;
        case ConversionKind::Dwg2Dwf:
            r.strOutPath = base + ".dwf";
            r.strOutType = ToLowerAscii(ExtensionOf(in));
            c.Text(" ").Quoted(r.strOutPath).Text(" ").Text("B6");
            break;
    }
}

}  // namespace

CmdLineResult OnGenerateCmdLine(const std::string& in, const ConversionOptions& o,
                                const BuildEnv& env, UniqueTimeStamps& stamps) {
    Log(env, "Enter OnGenerateCmdLine...\n");
    CmdLineResult r;
    if (o.mode != ConversionMode::None && o.modePageFound) {
        r.kind = DecideKind(o.mode, o.targetDwg, in);
        const bool custom = !o.toInputFolder;
        const bool pic = o.mode == ConversionMode::Cad2Pic;
        const std::string stem(StemOf(in));

        std::string base = custom ? (o.customFolder.empty() ? in : o.customFolder) + "/" : in;
        if (pic) r.strTempPath = platform::OutputFolderOf(env.moduleDir, env.fs);
        if (custom) {
            base += stem;
            if (pic) r.strTempPath += stem;
        }
        const std::string_view suffix = FinalSuffix(r.kind, o);
        base += stamps.Take([&](const std::string& t) { return base + t + std::string(suffix); });
        if (pic) {
            r.strTempPath += stamps.Take(
                [&](const std::string& t) { return r.strTempPath + t + ".pdf"; });
        }
        r.strOutPath = base;

        r.args.Quoted(in);
        if (r.kind) AppendKindPieces(*r.kind, in, o, env, stamps, base, r);
    }
    Log(env, "CmdLine:" + r.args.Render());
    Log(env, "Out OnGenerateCmdLine...\n");
    return r;
}

CommandLine SecondCommandLine(const CmdLineResult& first, const std::string& output,
                              const BuildEnv& env) {
    CommandLine c;
    if (first.kind == ConversionKind::Cad2Pic) {
        c.Quoted(ToolPath(env.moduleDir, Tool::MuDraw));
        if (first.strOutType == "svg") {
            std::string work = platform::OutputFolderOf(env.moduleDir, env.fs);
            if (!work.empty() && work.back() == '/') work.pop_back();
            c.Text(" -a ").Quoted(work);
        } else {
            c.Text(" -B 1000");
        }
        const PageSize size = SplitPageSize(first.strPageSize).value_or(PageSize{"800", "600"});
        c.Text(" -w ").Text(size.width).Text(" -h ").Text(size.height);
        c.Text(" -o ").Quoted(output + "/%d." + first.strOutType);
        c.Text(" ").Quoted(first.strTempPath);
    } else if (first.kind == ConversionKind::Pdf2Dwg) {
        c.Quoted(ToolPath(env.moduleDir, Tool::OdCopyEx));
        c.Text(" ").Quoted(first.strTempPath).Text(" ").Quoted(output);
        c.Text(" ").Text("DXF2DWG dwg");
    }
    return c;
}

}  // namespace conversion
