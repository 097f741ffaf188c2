#include "conversion/CmdLineBuilder.h"

#include "KindPieces.h"
#include "conversion/PathText.h"
#include "conversion/UniqueTimeStamps.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace conversion {

namespace {

void Log(const BuildEnv& env, const std::string& record) {
    if (env.log)
        env.log(record);
}

// Whether the options name everything the kind's pieces need.
bool Complete(const KindRow& row, const ConversionOptions& o) {
    return !row.needsVersion || o.cadVersionIndex.has_value();
}

// What the final output adds to B; the uniqueness of B is checked on it.
std::string_view FinalSuffix(const KindRow* row, const ConversionOptions& o) {
    if (!row || !Complete(*row, o) || row->output != OutputForm::File)
        return {};
    return row->extension;
}

std::string OutputOf(const KindRow& row, const std::string& base, std::string_view stem) {
    switch (row.output) {
    case OutputForm::File:
        return base + std::string(row.extension);
    case OutputForm::Folder:
        break;
    case OutputForm::FileInFolder:
        return base + "/" + std::string(stem) + std::string(row.extension);
    }
    return base;
}

std::string OutTypeOf(const KindRow& row, const std::string& in, const ConversionOptions& o) {
    switch (row.outType) {
    case OutTypeSource::None:
        break;
    case OutTypeSource::ImageType:
        return o.imageType;
    case OutTypeSource::OutputExtension:
        return std::string(row.extension);
    case OutTypeSource::InputExtension:
        return ToLowerAscii(ExtensionOf(in));
    }
    return {};
}

} // namespace

std::string WorkFolderOf(const BuildEnv& env) {
    return env.workDir.empty() ? platform::OutputFolderOf(env.moduleDir, env.fs) : env.workDir;
}

CmdLineResult OnGenerateCmdLine(const std::string& in, const ConversionOptions& o,
                                const BuildEnv& env, UniqueTimeStamps& stamps) {
    Log(env, "Enter OnGenerateCmdLine...\n");
    CmdLineResult r;
    if (o.mode != ConversionMode::None && o.modePageFound) {
        r.kind = DecideKind(o.mode, o.targetDwg, in);
        const KindRow* row = r.kind ? &RowOf(*r.kind) : nullptr;
        const std::string_view stem = StemOf(in);

        std::string base = in;
        if (!o.toInputFolder) {
            base = (o.customFolder.empty() ? in : o.customFolder) + "/" + std::string(stem);
        }
        const std::string_view suffix = FinalSuffix(row, o);
        // A long input name gives way to the stamp and the extension.
        base = FitLastComponent(std::move(base), kStampBytes + suffix.size());
        base += stamps.Take([&](const std::string& t) { return base + t + std::string(suffix); });
        r.output = base;
        r.args.Quoted(in);

        if (row && Complete(*row, o)) {
            r.output = OutputOf(*row, base, stem);
            if (row->output == OutputForm::FileInFolder)
                env.fs.CreateDirectory(base);
            const KindInput k{in, stem, o, env, stamps, base};
            row->pieces(k, r);
            if (row->secondTool) {
                r.second.Quoted(ToolPath(env.moduleDir, *row->secondTool));
                row->secondPieces(k, r);
            }
            r.strOutType = OutTypeOf(*row, in, o);
        }
        // Two-step kinds name B, which for cad2pic is the output itself.
        r.strOutPath = r.second.Empty() ? r.output : base;
    }
    Log(env, "CmdLine:" + r.args.Render());
    Log(env, "Out OnGenerateCmdLine...\n");
    return r;
}

} // namespace conversion
