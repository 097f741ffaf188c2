#include "PngSink.h"

#include "pdfsupport/FitzContext.h"

namespace mudraw {
namespace {

bool openPng(fz_context* ctx, const char* path, int w, int h, fz_output*& out, fz_band_writer*& writer)
{
    bool ok = true;
    fz_try(ctx)
    {
        out = fz_new_output_with_path(ctx, path, 0);
        writer = fz_new_png_band_writer(ctx, out);
        fz_write_header(ctx, writer, w, h, 3, 0, 96, 96, 0, fz_device_rgb(ctx), nullptr);
    }
    fz_catch(ctx) ok = false;
    return ok;
}

bool writePngBand(fz_context* ctx, fz_band_writer* writer, std::ptrdiff_t stride, int count, const unsigned char* rows)
{
    bool ok = true;
    fz_try(ctx) fz_write_band(ctx, writer, int(stride), count, rows);
    fz_catch(ctx) ok = false;
    return ok;
}

bool closePng(fz_context* ctx, fz_band_writer* writer, fz_output* out)
{
    bool ok = true;
    fz_try(ctx)
    {
        fz_close_band_writer(ctx, writer);
        fz_close_output(ctx, out);
    }
    fz_catch(ctx) ok = false;
    return ok;
}

} // namespace

PngSink::~PngSink()
{
    fz_drop_band_writer(m_ctx, m_writer);
    fz_drop_output(m_ctx, m_out);
}

bool PngSink::begin(int width, int height, std::string& error)
{
    if (!openPng(m_ctx, m_path.c_str(), width, height, m_out, m_writer)) {
        error = "cannot write " + m_path + ": " + pdfsupport::lastError(m_ctx);
        return false;
    }
    return true;
}

bool PngSink::writeRows(const unsigned char* rows, int count, std::ptrdiff_t stride, std::string& error)
{
    if (!writePngBand(m_ctx, m_writer, stride, count, rows)) {
        error = "cannot write " + m_path + ": " + pdfsupport::lastError(m_ctx);
        return false;
    }
    return true;
}

bool PngSink::finish(std::string& error)
{
    if (!closePng(m_ctx, m_writer, m_out)) {
        error = "cannot finish " + m_path + ": " + pdfsupport::lastError(m_ctx);
        return false;
    }
    return true;
}

} // namespace mudraw
