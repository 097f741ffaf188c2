#pragma once

#include "ImageSink.h"
#include "pdfsupport/Fitz.h"

#include <string>

namespace mudraw {

// PNG through MuPDF's band writer, which deflates each band as it comes.
class PngSink : public ImageSink {
  public:
    PngSink(fz_context* ctx, std::string path) : m_ctx(ctx), m_path(std::move(path)) {}
    ~PngSink() override;

    bool Begin(int width, int height, std::string& error) override;
    bool WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                   std::string& error) override;
    bool Finish(std::string& error) override;

  private:
    fz_context* m_ctx;
    std::string m_path;
    fz_output* m_out = nullptr;
    fz_band_writer* m_writer = nullptr;
};

} // namespace mudraw
