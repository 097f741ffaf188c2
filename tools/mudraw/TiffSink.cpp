#include "TiffSink.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <tiffio.h>

namespace mudraw {
namespace {

constexpr std::uint32_t kRowsPerStrip = 64;
thread_local std::string t_lastTiffError;

void KeepError(const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    t_lastTiffError = text;
}

void DropWarning(const char*, const char*, va_list) {}

std::string TiffError(const std::string& what) {
    return what + (t_lastTiffError.empty() ? std::string() : ": " + t_lastTiffError);
}

} // namespace

TiffSink::~TiffSink() {
    if (m_tiff)
        TIFFClose(m_tiff);
}

bool TiffSink::Begin(int width, int height, std::string& error) {
    TIFFSetErrorHandler(KeepError);
    TIFFSetWarningHandler(DropWarning);
    m_height = height;
    // LZW can grow data it cannot compress, so BigTIFF starts well below 4 GB.
    const bool big = std::uint64_t(width) * 3 * std::uint64_t(height) > 0x80000000ull;
    m_tiff = TIFFOpen(m_path.c_str(), big ? "w8" : "w");
    if (!m_tiff) {
        error = TiffError("cannot write " + m_path);
        return false;
    }
    TIFFSetField(m_tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(m_tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(m_tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(m_tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(m_tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(m_tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(m_tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(m_tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(m_tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(m_tiff, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
    TIFFSetField(m_tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(m_tiff, TIFFTAG_XRESOLUTION, 96.0f);
    TIFFSetField(m_tiff, TIFFTAG_YRESOLUTION, 96.0f);
    return true;
}

bool TiffSink::WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                         std::string& error) {
    for (int i = 0; i < count; ++i, ++m_nextRow) {
        void* row = const_cast<unsigned char*>(rows + i * stride);
        if (TIFFWriteScanline(m_tiff, row, std::uint32_t(m_nextRow), 0) < 0) {
            error = TiffError("cannot write " + m_path);
            return false;
        }
    }
    return true;
}

bool TiffSink::Finish(std::string& error) {
    const bool flushed = TIFFFlush(m_tiff) == 1;
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    if (!flushed || m_nextRow != m_height) {
        error = TiffError("cannot finish " + m_path);
        return false;
    }
    return true;
}

} // namespace mudraw
