#pragma once
// Whole files in and out, for tests that check what a program wrote.
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The names of the entries of a folder, sorted.
std::vector<std::string> FileNamesIn(const std::string& folder);

} // namespace test_support
