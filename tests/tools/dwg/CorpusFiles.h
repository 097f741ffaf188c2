#pragma once
#include "FileContents.h"
#include <string>
#include <vector>

// Paths of the shared drawing corpus; empty when it is not there.
std::string CorpusDir();
std::vector<std::string> CorpusDwgFiles(); // every R13+ .dwg below corpus/dwg, sorted
std::vector<std::string> CorpusOldDwgFiles(); // the ones older than R13
using test_support::ReadBytes;
