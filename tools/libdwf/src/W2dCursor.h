#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Reading position in a W2D stream. Every read is checked against the bytes
// there are; running out or meeting what the operand cannot be throws Break.
namespace dwf::w2d {

struct Break {
    std::string why;
};


class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Pos() const { return m_pos; }
    std::size_t Left() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    std::string_view Bytes() const { return m_bytes; }
    void Seek(std::size_t pos);
    void Need(std::size_t n) const;
    char Peek() const;
    char Get();
    std::string_view Take(std::size_t n);

    // Binary operands, little-endian.
    std::uint8_t U8();
    std::uint16_t U16();
    std::int16_t S16();
    std::int32_t S32();
    std::uint32_t U32();
    // A count of 1..255, or 0 and a 16-bit extension for 256..65791.
    std::uint32_t Count();

    // Readable operands.
    bool IsSpace(char c) const { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void SkipSpace();
    std::int64_t Int(); // optional blanks, sign, digits
    double Float();     // optional blanks, a decimal number
    std::string Text(); // 'quoted', "hex UTF-16" or a bare word, as UTF-8
    std::string Name(); // the token after '(' in an extended opcode
    // Past the ')' that closes the extended opcode whose '(' lies `depth`
    // levels out, stepping over strings and nested binary data.
    void SkipToClose(int depth = 1);
    // True (and consumed) when the next non-blank byte is `c`.
    bool Accept(char c);

  private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

} // namespace dwf::w2d
