#pragma once
// How a Windows program splits a command line text whose quoted parts hold no quote:
// blanks outside quotes separate arguments, a double quote toggles quoting and is
// dropped. An independent reading of rendered lines, to compare with Argv().
#include <string>
#include <vector>

namespace conversion::test {

inline std::vector<std::string> WindowsSplit(const std::string& text) {
    std::vector<std::string> argv;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            if (inArgument) argv.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) argv.push_back(current);
    return argv;
}

}  // namespace conversion::test
