#include "OutputTail.h"

namespace conversion {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void OutputTail::Append(std::string_view data) {
    if (data.size() >= m_limit) {
        m_text.assign(data.substr(data.size() - m_limit));
    } else {
        m_text.append(data);
        if (m_text.size() <= m_limit) return;
        m_text.erase(0, m_text.size() - m_limit);
    }
    std::size_t skip = 0;
    while (skip < m_text.size() && skip < 3 && IsContinuationByte(m_text[skip])) ++skip;
    m_text.erase(0, skip);
}

}  // namespace conversion
