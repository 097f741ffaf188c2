#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad::acis {

// One value of a modeler record. The text form (SAT) does not say what a value is,
// so its words stay words and the readers of a record decide; the binary form (SAB)
// types each value, and both meet in the Cursor below.
struct Token {
    enum Kind : uint8_t {
        Word,     // SAT: a bare word (number or keyword); SAB: keyword / enum
        Int,      // SAB 32-bit integer
        Double,   // SAB real
        Text,     // counted string
        Pointer,  // record index, -1 none
        True,     // SAB keyword of the "true" side (reversed, double, in ...)
        False,    // SAB keyword of the "false" side (forward, single, out ...)
        Position, // SAB point (3 reals)
        Vector,   // SAB direction (3 reals)
        Enum,     // SAB enumerated value (its word depends on the field)
        Begin,    // subtype {
        End,      // subtype }
    };
    Kind kind = Word;
    int64_t i = 0; // Int, Pointer, Enum; for a SAB Word 1 when the next word joins it by '-'
    double v[3] = {0, 0, 0};
    std::string s;
};

struct Record {
    std::string type; // e.g. "plane-surface", "edge"
    std::vector<Token> fields;
};

struct AcisFile {
    bool binary = false;
    int version = 0; // 400, 700, 21800 ...
    int bodies = 0;
    int flags = 0;
    std::string product, modeler, date;
    double units = 1, resabs = 1e-6, resnor = 1e-10;
    std::vector<Record> records;
    std::string endMarker; // "End-of-ACIS-data", "End-of-ASM-data" ...
};

// Both fail with a one-line reason (damaged or truncated data, too many records).
struct ParseResult {
    std::optional<AcisFile> file;
    std::string error;
};
ParseResult ParseSat(std::string_view text); // plain (deciphered) SAT text
ParseResult ParseSab(std::string_view bytes);
// Either form, told by the binary signature.
ParseResult ParseModelerData(std::string_view data);
bool IsSab(std::string_view data);

// Reads a record's values in order; numbers and points whatever their form.
class Cursor {
  public:
    Cursor(const Record& r, size_t at = 0) : m_r(&r), m_at(at) {}
    bool AtEnd() const { return m_at >= m_r->fields.size(); }
    const Token* Peek() const { return AtEnd() ? nullptr : &m_r->fields[m_at]; }
    void Skip(size_t n = 1) { m_at += n; }
    std::optional<double> Number();
    std::optional<int64_t> Pointer();
    // A keyword: a SAT word, or for SAB the word behind an enum (empty when unknown).
    std::optional<std::string> Keyword();
    // true for reversed / the "true" side.
    std::optional<bool> Flag();
    // A point or direction: one SAB value or three numbers.
    bool Triple(double out[3]);

  private:
    const Record* m_r;
    size_t m_at;
};

} // namespace cad::acis
