#pragma once

#include "ImageSink.h"

#include <cstdio>
#include <memory>
#include <string>

namespace mudraw {

// Baseline JPEG through libjpeg-turbo, fed scanline by scanline.
class JpegSink : public ImageSink {
  public:
    explicit JpegSink(std::string path);
    ~JpegSink() override;
    static std::string Refusal(int width, int height);

    bool Begin(int width, int height, std::string& error) override;
    bool WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                   std::string& error) override;
    bool Finish(std::string& error) override;

  private:
    struct State;
    std::string m_path;
    std::unique_ptr<State> m_state;
    std::FILE* m_file = nullptr;
};

} // namespace mudraw
