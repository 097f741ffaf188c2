#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pdf2cad {

// The files of one run appear under their final names together, at commit(), or not at
// all: a page that fails never costs an older file the run had already replaced.
// Each file is written under a short hidden name of its own in its final folder.
class StagedOutputs {
  public:
    StagedOutputs() = default;
    ~StagedOutputs(); // removes whatever was not committed
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;

    // A fresh name beside `finalPath` to write that file under; empty with `error`.
    std::string stage(const std::string& finalPath, std::string& error);
    // Renames every staged file to its final name; false with `error`.
    bool commit(std::string& error);

  private:
    std::vector<std::pair<std::string, std::string>> m_staged; // staged, final
};

} // namespace pdf2cad
