#pragma once

#include "ImageSink.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace mudraw {

// A file holding one bottom-up device-independent bitmap after a header of
// its own. Each band's rows are written straight to their final offsets, so
// the page is never buffered to reverse its rows.
class DibSink : public ImageSink {
  public:
    explicit DibSink(std::string path) : m_path(std::move(path)) {}

    bool Begin(int width, int height, std::string& error) override;
    bool WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                   std::string& error) override;
    bool Finish(std::string& error) override;

  protected:
    // Everything before the pixels (the bitmap info header included) and
    // everything after them.
    virtual std::string Header(int width, int height) const = 0;
    virtual std::string Trailer() const { return {}; }

  private:
    std::string m_path;
    std::ofstream m_file;
    std::uint64_t m_pixelOffset = 0;
    int m_width = 0;
    int m_height = 0;
    int m_nextRow = 0;
    std::string m_row;
};

} // namespace mudraw
