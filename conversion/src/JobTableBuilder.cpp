#include "conversion/JobTableBuilder.h"

#include "conversion/ConverterTools.h"
#include "conversion/PathText.h"
#include "conversion/UniqueTimeStamps.h"
#include "platform/FileSystem.h"

namespace conversion {

namespace {

ConvertJob BuildJob(const std::string& input, const ConversionOptions& options,
                    const BuildEnv& env, UniqueTimeStamps& stamps) {
    ConvertJob job;
    job.strInput = input;

    CmdLineResult r = OnGenerateCmdLine(input, options, env, stamps);
    if (env.log) env.log(">> OnGenerateCmdLine :" + r.args.Render());

    CommandLine cmd;
    cmd.Quoted(ToolPath(env.moduleDir, *FirstToolForMode(options.mode, r.strOutType)));
    cmd.Text(" ").Append(r.args);
    if (options.mode == ConversionMode::Pdf2Cad) {
        cmd.Text(" ").Quoted(Pdf2CadSettingsPath(env.moduleDir));
    }
    job.SetCmdLine(cmd);

    r.strOutType = ToLowerAscii(r.strOutType);
    job.strOutput = r.strOutPath;
    if (r.kind == ConversionKind::Cad2Pic) {
        // The page images' folder must exist before the renderer writes into it.
        env.fs.CreateDirectory(job.strOutput);
    } else if (r.kind == ConversionKind::Pdf2Dwg) {
        job.strOutput += r.strOutType;
    }
    if (r.kind && IsTwoStep(*r.kind)) {
        job.strTemp = r.strTempPath;
        job.SetCmdLine2(SecondCommandLine(r, job.strOutput, env));
    }
    return job;
}

}  // namespace

JobTableBuild OnGenerateInforToMap(const std::vector<JobRow>& rows,
                                   const ConversionOptions& options, const BuildEnv& env,
                                   const platform::Clock& clock,
                                   const std::function<bool()>& stopRequested) {
    JobTableBuild build;
    if (options.mode == ConversionMode::None) return build;
    UniqueTimeStamps stamps(clock, env.fs);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (stopRequested && stopRequested()) break;
        const JobRow& row = rows[i];
        if (!row.sourcePath) continue;
        const int key = static_cast<int>(i);
        ConvertJob job;
        if (!row.sourcePath->empty()) {
            job = BuildJob(*row.sourcePath, options, env, stamps);
            build.rowOutputs[key] = job.strOutput;
        }
        job.pProgress = row.progress;
        job.pProgressValue = row.progressValue;
        build.jobs[key] = std::move(job);
    }
    return build;
}

}  // namespace conversion
