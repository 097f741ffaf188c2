#pragma once
#include "cad/Handle.h"
#include "cad/Tag.h"
#include "cad/Version.h"
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace cad {

class TextEncoder;

// Emits DXF groups, ASCII or binary, for one target version. Texts are
// UTF-8 in the model; before 2007 they go out in the drawing's code page,
// with \U+XXXX escapes for what it cannot hold.
class DxfTagWriter {
  public:
    DxfTagWriter(std::string& out, Version v, bool binary, const std::string& codepage);
    ~DxfTagWriter();
    // The code page the texts are written in (for $DWGCODEPAGE).
    const std::string& Codepage() const { return m_codepage; }

    Version version() const { return m_version; }
    bool AtLeast(Version v) const { return m_version >= v; }

    void Str(int code, std::string_view s);
    void Real(int code, double v);
    void Int(int code, long long v);
    void Hex(int code, Handle h);
    void Point(int code, const Vec3& p, bool withZ = true);
    void Raw(const Tag& t);
    void Raw(const Tags& tags);
    void Eof();

    // Output goes on to `sink` in pieces of about a megabyte instead of piling up in `out`.
    void SetSink(std::ostream* sink) { m_sink = sink; }
    // Hands what is buffered to the sink.
    void Flush();
    // Bytes written so far, flushed or not.
    std::uint64_t Offset() const { return m_flushed + m_out.size(); }

  private:
    void Code(int code);
    void Value(int code, std::string_view text);

    std::string& m_out;
    Version m_version;
    bool m_binary;
    std::unique_ptr<TextEncoder> m_encoder; // before 2007 only
    std::string m_codepage;
    std::ostream* m_sink = nullptr;
    std::uint64_t m_flushed = 0;
};

} // namespace cad
