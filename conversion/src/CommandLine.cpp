#include "conversion/CommandLine.h"

namespace conversion {

CommandLine& CommandLine::Text(std::string text) {
    m_pieces.push_back({std::move(text), false});
    return *this;
}

CommandLine& CommandLine::Quoted(std::string path) {
    m_pieces.push_back({std::move(path), true});
    return *this;
}

CommandLine& CommandLine::Append(const CommandLine& other) {
    m_pieces.insert(m_pieces.end(), other.m_pieces.begin(), other.m_pieces.end());
    return *this;
}

std::string CommandLine::Render() const {
    std::string text;
    for (const Piece& p : m_pieces) {
        if (p.quoted) {
            text += '"';
            text += p.text;
            text += '"';
        } else {
            text += p.text;
        }
    }
    return text;
}

std::vector<std::string> CommandLine::Argv() const {
    std::vector<std::string> argv;
    std::string current;
    bool inArgument = false;
    for (const Piece& p : m_pieces) {
        if (p.quoted) {
            // A quoted piece joins text glued to it and is never split itself; even
            // Q("") makes an argument.
            current += p.text;
            inArgument = true;
            continue;
        }
        for (char c : p.text) {
            if (c == ' ') {
                if (inArgument) argv.push_back(std::move(current));
                current.clear();
                inArgument = false;
            } else {
                current += c;
                inArgument = true;
            }
        }
    }
    if (inArgument) argv.push_back(std::move(current));
    return argv;
}

}  // namespace conversion
