#pragma once
#include "FileContents.h"
#include <string>
#include <vector>

// Paths of the shared drawing corpus; empty when it is not there.
std::string CorpusDir();
std::vector<std::string> CorpusDwgFiles(); // every .dwg below corpus/dwg, sorted
using test_support::ReadBytes;
