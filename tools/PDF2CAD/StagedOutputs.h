#pragma once

#include <fstream>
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
    // Starts what `finalPath` will hold, written through the stream returned;
    // null with `error`.
    std::ostream* Open(const std::string& finalPath, std::string& error);
    // Finishes the file opened last; false with `error` when it was not written whole.
    bool Close(std::string& error);
    // Gives every staged file its final name; false with `error`.
    bool Commit(std::string& error);

  private:
    std::vector<std::unique_ptr<outputfile::AtomicFile>> m_files;
    std::ofstream m_stream;
};

} // namespace pdf2cad
