#pragma once

#include "ImageSink.h"

#include <cstdio>
#include <string>
#include <vector>

typedef struct GifFileType GifFileType;

namespace mudraw {

// GIF through giflib. Every pixel is mapped to a fixed palette (a 6x6x6 colour
// cube and a grey ramp): no pass over the whole page is needed, and drawings
// keep their black, white and pure colours exactly.
class GifSink : public ImageSink {
  public:
    explicit GifSink(std::string path) : m_path(std::move(path)) {}
    ~GifSink() override;
    static std::string Refusal(int width, int height);

    bool Begin(int width, int height, std::string& error) override;
    bool WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                   std::string& error) override;
    bool Finish(std::string& error) override;

  private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    GifFileType* m_gif = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_nextRow = 0;
    std::vector<unsigned char> m_line;
};

} // namespace mudraw
