#pragma once

#include <memory>
#include <string>
#include <vector>

#include "outputfile/AtomicFile.h"

namespace pdf2cad {

// The files of one run appear under their final names together, at Commit(), or not at
// all: a page that fails never costs an older file the run had already replaced. Each
// file waits as an output file of its own (unnamed where the file system allows it), so
// even a killed run leaves nothing behind.
class StagedOutputs {
  public:
    // Writes `bytes` as what `finalPath` will hold; false with `error`.
    bool Stage(const std::string& finalPath, const std::string& bytes, std::string& error);
    // Gives every staged file its final name; false with `error`.
    bool Commit(std::string& error);

  private:
    std::vector<std::unique_ptr<outputfile::AtomicFile>> m_files;
};

} // namespace pdf2cad
