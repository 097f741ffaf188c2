#pragma once
// The end of a tool's output stream: a tool may write without limit, the runner keeps
// only the last bytes (where a tool puts its reason or its note).
#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

class OutputTail {
public:
    explicit OutputTail(std::size_t limit) : m_limit(limit) {}

    // Appends `data` and drops what lies before the last `limit` bytes; a cut never
    // leaves half a UTF-8 character at the front.
    void Append(std::string_view data);
    const std::string& Text() const { return m_text; }
    std::string Take() { return std::move(m_text); }

private:
    std::size_t m_limit;
    std::string m_text;
};

}  // namespace conversion
