#include "PngSink.h"

#include "pdfsupport/FitzContext.h"

#include <cstdio>

namespace mudraw {
namespace {

// MuPDF's own file output removes and recreates its file, which a file
// reached through /proc cannot bear; this one writes to an open stream.
void WriteToFile(fz_context* ctx, void* file, const void* data, size_t size) {
    if (std::fwrite(data, 1, size, static_cast<std::FILE*>(file)) != size)
        fz_throw(ctx, FZ_ERROR_GENERIC, "write error (disk full?)");
}

void FlushFile(fz_context* ctx, void* file) {
    if (std::fflush(static_cast<std::FILE*>(file)) != 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "write error (disk full?)");
}

void CloseFile(fz_context*, void* file) {
    std::fclose(static_cast<std::FILE*>(file));
}

bool OpenPng(fz_context* ctx, std::FILE* file, int w, int h, fz_output*& out,
             fz_band_writer*& writer) {
    bool ok = true;
    fz_try(ctx) {
        out = fz_new_output(ctx, 64 * 1024, file, WriteToFile, FlushFile, CloseFile);
        writer = fz_new_png_band_writer(ctx, out);
        fz_write_header(ctx, writer, w, h, 3, 0, 96, 96, 0, fz_device_rgb(ctx), nullptr);
    }
    fz_catch(ctx) ok = false;
    return ok;
}

bool WritePngBand(fz_context* ctx, fz_band_writer* writer, std::ptrdiff_t stride, int count,
                  const unsigned char* rows) {
    bool ok = true;
    fz_try(ctx) fz_write_band(ctx, writer, int(stride), count, rows);
    fz_catch(ctx) ok = false;
    return ok;
}

bool ClosePng(fz_context* ctx, fz_band_writer* writer, fz_output* out) {
    bool ok = true;
    fz_try(ctx) {
        fz_close_band_writer(ctx, writer);
        fz_close_output(ctx, out);
    }
    fz_catch(ctx) ok = false;
    return ok;
}

} // namespace

PngSink::~PngSink() {
    fz_drop_band_writer(m_ctx, m_writer);
    fz_drop_output(m_ctx, m_out);
}

bool PngSink::Begin(int width, int height, std::string& error) {
    std::FILE* file = std::fopen(m_path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + m_path;
        return false;
    }
    // From here the output owns the stream, even when its creation fails.
    if (!OpenPng(m_ctx, file, width, height, m_out, m_writer)) {
        error = "cannot write " + m_path + ": " + pdfsupport::LastError(m_ctx);
        return false;
    }
    return true;
}

bool PngSink::WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                        std::string& error) {
    if (!WritePngBand(m_ctx, m_writer, stride, count, rows)) {
        error = "cannot write " + m_path + ": " + pdfsupport::LastError(m_ctx);
        return false;
    }
    return true;
}

bool PngSink::Finish(std::string& error) {
    if (!ClosePng(m_ctx, m_writer, m_out)) {
        error = "cannot finish " + m_path + ": " + pdfsupport::LastError(m_ctx);
        return false;
    }
    return true;
}

} // namespace mudraw
