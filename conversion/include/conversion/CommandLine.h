#pragma once
// A converter command line held as its pieces. Render() gives the logged text, every
// piece as it stands and quoted pieces inside double quotes; Argv() gives the
// arguments the process is started with, split as a Windows program would split the
// rendered text: at blanks outside quotes, a quoted piece always inside one argument.
// Because quoted pieces are never re-split, a path holding a quote, blank or line
// break stays one argument.
#include <string>
#include <vector>

namespace conversion {

class CommandLine {
public:
    struct Piece {
        std::string text;
        bool quoted = false;
        bool operator==(const Piece&) const = default;
    };

    // Literal text, blanks included; "" is kept as a piece of nothing.
    CommandLine& Text(std::string text);
    // A path: rendered as Q(path).
    CommandLine& Quoted(std::string path);
    CommandLine& Append(const CommandLine& other);

    const std::vector<Piece>& Pieces() const { return m_pieces; }
    bool Empty() const { return m_pieces.empty(); }

    std::string Render() const;
    std::vector<std::string> Argv() const;

    bool operator==(const CommandLine&) const = default;

private:
    std::vector<Piece> m_pieces;
};

}  // namespace conversion
