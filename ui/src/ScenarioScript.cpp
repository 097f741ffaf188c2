#include "ScenarioScript.h"

namespace ui {

std::vector<ScriptLine> ParseScript(const std::string& script) {
    std::vector<ScriptLine> out;
    int number = 0;
    size_t pos = 0;
    while (pos <= script.size()) {
        size_t end = script.find('\n', pos);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptLine sl;
        sl.number = number;
        std::string word;
        bool inWord = false, quoted = false;
        size_t i = 0;
        for (; i < line.size(); ++i) {
            char c = line[i];
            if (quoted) {
                if (c == '\\' && i + 1 < line.size() && line[i + 1] == 'n') word += '\n', ++i;
                else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) word += line[++i];
                else if (c == '"') quoted = false;
                else word += c;
                continue;
            }
            if (c == '"') {
                quoted = inWord = true;
            } else if (c == ' ' || c == '\t') {
                if (inWord) sl.words.push_back(word), word.clear(), inWord = false;
            } else if (c == '#' && !inWord) {
                break;  // a comment runs to the end of the line
            } else {
                word += c;
                inWord = true;
            }
        }
        if (quoted) sl.error = "unterminated quote";
        if (inWord) sl.words.push_back(word);
        std::string text = line.substr(0, i);
        size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
        sl.text = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
        if (!sl.words.empty() || !sl.error.empty()) out.push_back(std::move(sl));
        if (end == script.size()) break;
    }
    return out;
}

}  // namespace ui
