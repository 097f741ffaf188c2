#pragma once

#include "ImageSink.h"

#include <string>

typedef struct tiff TIFF;

namespace mudraw {

// TIFF through libtiff: LZW-compressed strips written as the rows arrive;
// BigTIFF once the raw pixels pass 2 GB, lest the file outgrow the 4 GB
// offsets of classic TIFF.
class TiffSink : public ImageSink {
  public:
    explicit TiffSink(std::string path) : m_path(std::move(path)) {}
    ~TiffSink() override;

    bool Begin(int width, int height, std::string& error) override;
    bool WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                   std::string& error) override;
    bool Finish(std::string& error) override;

  private:
    std::string m_path;
    TIFF* m_tiff = nullptr;
    int m_nextRow = 0;
    int m_height = 0;
};

} // namespace mudraw
