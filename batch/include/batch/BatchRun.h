#pragma once
// One batch: a job per file built by the window's job builder, run by the window's
// workers and tool runner, each job judged as the window judges it and told as a
// report record. A stop ends the running converters; what they left half-written is
// removed and their files are reported as interrupted.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/FileRecord.h"
#include "batch/InputFiles.h"
#include "conversion/RowUpdates.h"
#include "conversion/ToolRunner.h"

namespace batch {

// Called for every file that ended, one call at a time.
using RecordSink = std::function<void(const FileRecord& record)>;

class BatchRun {
  public:
    // moduleDir: the program folder holding Tools/ and the work folder, with "/".
    BatchRun(const BatchRequest& request, std::string moduleDir);

    // Converts the files; returns when every worker has ended.
    void Run(const std::vector<InputFile>& files, const RecordSink& sink);
    // From any thread, also a signal's: no new converter starts, the running ones end.
    void Stop();
    bool Stopped() const { return m_stop.load(); }
    // Why nothing could run; empty when the run could start.
    const std::string& Problem() const { return m_problem; }

  private:
    class NoRows final : public conversion::RowUpdates {
        void SetValue(conversion::ControlRef, int) override {}
        void SetText(conversion::ControlRef, const std::string&) override {}
        void SetAttribute(conversion::ControlRef, const std::string&, const std::string&) override {
        }
    };

    const BatchRequest& m_request;
    std::string m_moduleDir;
    std::atomic<bool> m_stop{false};
    std::string m_problem;
    NoRows m_rows;
    conversion::CToolRunner m_runner;
};

// The options a file's job is built with: beside the input, or in the output folder's
// copy of the file's place in the tree.
conversion::ConversionOptions OptionsForFile(const BatchRequest& request, const InputFile& file);

} // namespace batch
