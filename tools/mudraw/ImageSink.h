#pragma once

#include <cstddef>
#include <string>

namespace mudraw {

// An encoder fed one band of rows at a time, so that no page is ever held
// whole. Rows are RGB, three bytes a pixel, `stride` bytes apart, top first.
// Each call returns false with a one-line reason in `error`.
class ImageSink {
  public:
    virtual ~ImageSink() = default;
    virtual bool Begin(int width, int height, std::string& error) = 0;
    virtual bool WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                           std::string& error) = 0;
    virtual bool Finish(std::string& error) = 0;
};

} // namespace mudraw
