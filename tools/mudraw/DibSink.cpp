#include "DibSink.h"

#include "DibRows.h"

namespace mudraw {

bool DibSink::Begin(int width, int height, std::string& error) {
    m_width = width;
    m_height = height;
    m_file.open(m_path, std::ios::binary | std::ios::trunc);
    if (!m_file) {
        error = "cannot write " + m_path;
        return false;
    }
    const std::string head = Header(width, height);
    m_pixelOffset = head.size();
    m_file.write(head.data(), std::streamsize(head.size()));
    return bool(m_file);
}

bool DibSink::WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                        std::string& error) {
    const std::uint64_t rowBytes = DibRowBytes(m_width);
    for (int i = 0; i < count; ++i, ++m_nextRow) {
        ToDibRow(rows + i * stride, m_width, m_row);
        m_file.seekp(
            std::streamoff(m_pixelOffset + std::uint64_t(m_height - 1 - m_nextRow) * rowBytes));
        m_file.write(m_row.data(), std::streamsize(m_row.size()));
    }
    if (!m_file) {
        error = "cannot write " + m_path + " (disk full?)";
        return false;
    }
    return true;
}

bool DibSink::Finish(std::string& error) {
    const std::string tail = Trailer();
    m_file.seekp(std::streamoff(m_pixelOffset + DibRowBytes(m_width) * std::uint64_t(m_height)));
    m_file.write(tail.data(), std::streamsize(tail.size()));
    m_file.close();
    if (!m_file || m_nextRow != m_height) {
        error = "cannot finish " + m_path;
        return false;
    }
    return true;
}

} // namespace mudraw
