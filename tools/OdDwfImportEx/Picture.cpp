#include "Picture.h"
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <zlib.h>

namespace dwfimport {
namespace {

// Pictures larger than this are not decoded (a hostile size would exhaust memory).
constexpr std::uint64_t MaxPixels = 64ull << 20;

void Put32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        s += char(v >> (8 * i) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    Put32(png,
          std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// JPEG to RGBA through libjpeg; false on damage.
bool DecodeJpeg(const std::string& data, std::uint32_t& w, std::uint32_t& h, std::string& rgba) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) {
        std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
    };
    err.mgr.output_message = [](j_common_ptr) {};
    std::string row; // before the jump point: a jump out of the decoder skips no destructor
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    if (std::uint64_t(cinfo.image_width) * cinfo.image_height > MaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    w = cinfo.output_width;
    h = cinfo.output_height;
    rgba.clear();
    rgba.reserve(std::size_t(w) * h * 4);
    row.assign(std::size_t(w) * 3, '\0');
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW p = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_read_scanlines(&cinfo, &p, 1);
        for (std::uint32_t x = 0; x < w; ++x)
            rgba += row.substr(std::size_t(x) * 3, 3) + char(0xFF);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

std::string EncodePng(std::uint32_t width, std::uint32_t height, const std::string& rgba) {
    std::string raw;
    raw.reserve(std::size_t(height) * (std::size_t(width) * 4 + 1));
    for (std::uint32_t y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        raw.append(rgba, std::size_t(y) * width * 4, std::size_t(width) * 4);
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 6);
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, width);
    Put32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    return png;
}

bool PngSize(const std::string& png, std::uint32_t& width, std::uint32_t& height) {
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | std::uint8_t(png[at + i]);
        return v;
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0 && width < (1u << 31) && height < (1u << 31);
}

std::string PictureAsPng(const dwf::w2d::Image& image, std::string& why) {
    const std::string& f = image.format;
    if (f == "png") {
        if (image.data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
            why = "damaged PNG image";
            return {};
        }
        return image.data;
    }
    std::uint64_t pixels = std::uint64_t(image.columns) * image.rows;
    std::string rgba;
    if (f == "jpeg") {
        std::uint32_t w = 0, h = 0;
        if (!DecodeJpeg(image.data, w, h, rgba)) {
            why = "damaged JPEG image";
            return {};
        }
        return EncodePng(w, h, rgba);
    }
    std::size_t per = f == "rgb" ? 3 : f == "rgba" ? 4 : f == "mapped" ? 1 : 0;
    if (per == 0) {
        why = f + " image";
        return {};
    }
    if (pixels == 0 || pixels > MaxPixels || image.data.size() < pixels * per) {
        why = "damaged " + f + " image";
        return {};
    }
    rgba.reserve(std::size_t(pixels) * 4);
    for (std::uint64_t i = 0; i < pixels; ++i) {
        const char* p = image.data.data() + i * per;
        if (per == 1) {
            std::uint8_t k = std::uint8_t(*p);
            std::uint32_t c = k < image.colors.size() ? image.colors[k] : 0x000000FF;
            for (int s = 24; s >= 0; s -= 8)
                rgba += char(c >> s & 0xFF);
        } else {
            rgba.append(p, 3);
            rgba += per == 4 ? p[3] : char(0xFF);
        }
    }
    return EncodePng(image.columns, image.rows, rgba);
}

} // namespace dwfimport
