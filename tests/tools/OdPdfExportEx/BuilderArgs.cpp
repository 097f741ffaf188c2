#include "BuilderArgs.h"
#include <conversion/CmdLineBuilder.h>
#include <conversion/UniqueTimeStamps.h>
#include <platform/FileSystem.h>
#include <platform/LocalTime.h>

namespace rendertest {

BuiltCommand BuildPdfCommand(const std::string& input, const std::string& outputFolder, const PdfRequest& request)
{
    conversion::ConversionOptions o;
    o.mode = conversion::ConversionMode::Cad2Pdf;
    o.modePageFound = true;
    o.colourOutput = request.colour;
    o.keepBackground = request.keepBackground;
    o.pageSize = request.pageSize;
    o.resolution = request.resolution;
    o.toInputFolder = false;
    o.customFolder = outputFolder;
    conversion::BuildEnv env{QUILLON_BINARY_DIR "/", platform::RealFileSystem(), {}};
    conversion::UniqueTimeStamps stamps(platform::SystemClock(), platform::RealFileSystem());
    conversion::CmdLineResult r = conversion::OnGenerateCmdLine(input, o, env, stamps);
    return {r.args.Render(), r.args.Argv(), r.strOutPath};
}

std::string ExporterPath() { return QUILLON_BINARY_DIR "/Tools/OdPdfExportEx.exe"; }

} // namespace rendertest
