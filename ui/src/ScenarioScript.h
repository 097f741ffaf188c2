#pragma once
// Splitting of scenario script lines into words.
#include <string>
#include <vector>

namespace ui {

struct ScriptLine {
    int number = 0;                   // 1-based line in the script
    std::string text;                 // as written, trimmed
    std::vector<std::string> words;   // blanks separate; "double quotes" group
    std::string error;                // set when the line cannot be split
};

// Lines that hold a command (comments and blank lines dropped).
std::vector<ScriptLine> ParseScript(const std::string& script);

}  // namespace ui
