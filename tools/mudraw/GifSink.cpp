#include "GifSink.h"

#include "FixedPalette.h"

#include <cstdio>
#include <gif_lib.h>

namespace mudraw {
namespace {
constexpr int kMaxSide = 65535; // logical screen and image sizes are 16-bit

// giflib's own file opening makes owner-only files; the stream keeps the
// usual permissions.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int count) {
    return int(std::fwrite(bytes, 1, size_t(count), static_cast<std::FILE*>(gif->UserData)));
}
} // namespace

GifSink::~GifSink() {
    if (m_gif) {
        int ignored = 0;
        EGifCloseFile(m_gif, &ignored);
    }
    if (m_file)
        std::fclose(m_file);
}

std::string GifSink::Refusal(int width, int height) {
    if (width > kMaxSide || height > kMaxSide)
        return "a GIF image cannot hold " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels (at most " + std::to_string(kMaxSide) + " a side)";
    return {};
}

bool GifSink::Begin(int width, int height, std::string& error) {
    m_width = width;
    m_height = height;
    int code = E_GIF_ERR_OPEN_FAILED;
    m_file = std::fopen(m_path.c_str(), "wb");
    m_gif = m_file ? EGifOpen(m_file, WriteToFile, &code) : nullptr;
    if (!m_gif) {
        error = "cannot write " + m_path + ": " + GifErrorString(code);
        return false;
    }
    const FixedPalette& palette = FixedPalette::Instance();
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].Red = palette.Red(i);
        colours[i].Green = palette.Green(i);
        colours[i].Blue = palette.Blue(i);
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    const bool ok = map && EGifPutScreenDesc(m_gif, width, height, 8, 0, map) == GIF_OK &&
                    EGifPutImageDesc(m_gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    GifFreeMapObject(map);
    if (!ok) {
        error = "cannot write " + m_path + ": " + GifErrorString(m_gif->Error);
        return false;
    }
    m_line.resize(size_t(width));
    return true;
}

bool GifSink::WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                        std::string& error) {
    const FixedPalette& palette = FixedPalette::Instance();
    for (int i = 0; i < count; ++i, ++m_nextRow) {
        const unsigned char* rgb = rows + i * stride;
        for (int x = 0; x < m_width; ++x, rgb += 3)
            m_line[size_t(x)] = palette.Nearest(rgb[0], rgb[1], rgb[2]);
        if (EGifPutLine(m_gif, m_line.data(), m_width) != GIF_OK) {
            error = "cannot write " + m_path + ": " + GifErrorString(m_gif->Error);
            return false;
        }
    }
    return true;
}

bool GifSink::Finish(std::string& error) {
    int code = 0;
    const int result = EGifCloseFile(m_gif, &code);
    m_gif = nullptr;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (result != GIF_OK || !closed || m_nextRow != m_height) {
        error = "cannot finish " + m_path + ": " + GifErrorString(code);
        return false;
    }
    return true;
}

} // namespace mudraw
