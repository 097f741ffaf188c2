#include "JpegSink.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace mudraw {
namespace {
constexpr int kQuality = 90;
}

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back into whichever call set `jump`. No object with a destructor is
// alive between a setjmp and the library calls that may jump to it.
struct JpegSink::State {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
    bool created = false;
};

namespace {
void JumpOnError(j_common_ptr cinfo) {
    auto* jump = static_cast<std::jmp_buf*>(cinfo->client_data);
    std::longjmp(*jump, 1);
}
} // namespace

JpegSink::JpegSink(std::string path)
    : m_path(std::move(path)), m_state(std::make_unique<State>()) {}

JpegSink::~JpegSink() {
    if (m_state->created)
        jpeg_destroy_compress(&m_state->cinfo);
    if (m_file)
        std::fclose(m_file);
}

std::string JpegSink::Refusal(int width, int height) {
    if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return "a JPEG image cannot hold " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels (at most " + std::to_string(JPEG_MAX_DIMENSION) +
               " a side)";
    return {};
}

bool JpegSink::Begin(int width, int height, std::string& error) {
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write " + m_path;
        return false;
    }
    State& s = *m_state;
    s.cinfo.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = JumpOnError;
    s.cinfo.client_data = &s.jump;
    if (setjmp(s.jump)) {
        (*s.cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&s.cinfo), s.message);
        error = std::string("JPEG encoder: ") + s.message;
        return false;
    }
    jpeg_create_compress(&s.cinfo);
    s.created = true;
    jpeg_stdio_dest(&s.cinfo, m_file);
    s.cinfo.image_width = JDIMENSION(width);
    s.cinfo.image_height = JDIMENSION(height);
    s.cinfo.input_components = 3;
    s.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s.cinfo);
    jpeg_set_quality(&s.cinfo, kQuality, TRUE);
    s.cinfo.density_unit = 1;
    s.cinfo.X_density = 96;
    s.cinfo.Y_density = 96;
    jpeg_start_compress(&s.cinfo, TRUE);
    return true;
}

bool JpegSink::WriteRows(const unsigned char* rows, int count, std::ptrdiff_t stride,
                         std::string& error) {
    State& s = *m_state;
    if (setjmp(s.jump)) {
        (*s.cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&s.cinfo), s.message);
        error = std::string("JPEG encoder: ") + s.message;
        return false;
    }
    for (int i = 0; i < count; ++i) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + i * stride);
        jpeg_write_scanlines(&s.cinfo, &row, 1);
    }
    return true;
}

bool JpegSink::Finish(std::string& error) {
    State& s = *m_state;
    if (setjmp(s.jump)) {
        (*s.cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&s.cinfo), s.message);
        error = std::string("JPEG encoder: ") + s.message;
        return false;
    }
    jpeg_finish_compress(&s.cinfo);
    const bool written = std::fflush(m_file) == 0 && !std::ferror(m_file);
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed) {
        error = "cannot write " + m_path + " (disk full?)";
        return false;
    }
    return true;
}

} // namespace mudraw
