#include "conversion/JobTableBuilder.h"

#include "conversion/ConverterTools.h"
#include "conversion/UniqueTimeStamps.h"
#include "platform/FileSystem.h"

namespace conversion {

ConvertJob BuildConvertJob(const std::string& input, const ConversionOptions& options,
                    const BuildEnv& env, UniqueTimeStamps& stamps) {
    ConvertJob job;
    job.strInput = input;

    const CmdLineResult r = OnGenerateCmdLine(input, options, env, stamps);
    if (env.log) env.log(">> OnGenerateCmdLine :" + r.args.Render());

    const Tool tool = *FirstToolOf(options.mode, r.kind);
    CommandLine cmd;
    cmd.Quoted(ToolPath(env.moduleDir, tool));
    cmd.Text(" ").Append(r.args);
    if (tool == Tool::Pdf2Cad)
        cmd.Text(" ").Quoted(env.pdf2cadSettings.empty() ? Pdf2CadSettingsPath(env.moduleDir)
                                                         : env.pdf2cadSettings);
    job.SetCmdLine(cmd);

    job.strOutput = r.output;
    // The page images' folder must exist before the renderer writes into it.
    if (r.kind && RowOf(*r.kind).output == OutputForm::Folder) env.fs.CreateDirectory(job.strOutput);
    if (!r.second.Empty()) {
        job.strTemp = r.strTempPath;
        job.SetCmdLine2(r.second);
    }
    return job;
}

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
            job = BuildConvertJob(*row.sourcePath, options, env, stamps);
            build.rowOutputs[key] = job.strOutput;
        }
        job.pProgress = row.progress;
        job.pProgressValue = row.progressValue;
        build.jobs[key] = std::move(job);
    }
    return build;
}

}  // namespace conversion
