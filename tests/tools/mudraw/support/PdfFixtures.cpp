#include "PdfFixtures.h"

#include "pdfsupport/Fitz.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pdftest {

void writeCairoPdf(const std::string& path, const std::vector<PdfPage>& pages)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pages.front().widthPt, pages.front().heightPt);
    cairo_t* cr = cairo_create(surface);
    for (const PdfPage& page : pages) {
        cairo_pdf_surface_set_size(surface, page.widthPt, page.heightPt);
        cairo_save(cr);
        if (page.draw)
            page.draw(cr);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok)
        throw std::runtime_error("cairo could not write " + path);
}

void drawSample(cairo_t* cr, double w, double h)
{
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, w * 0.1, h * 0.9);
    cairo_line_to(cr, w * 0.9, h * 0.1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, w * 0.15, h * 0.15, w * 0.3, h * 0.2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0.6, 0);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, w * 0.65, h * 0.65, std::min(w, h) * 0.15, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, std::min(w, h) * 0.06);
    cairo_move_to(cr, w * 0.15, h * 0.5);
    cairo_show_text(cr, "Quillon 42");
}

void writeTwoPageSample(const std::string& path)
{
    writeCairoPdf(path, {{595, 842, [](cairo_t* cr) { drawSample(cr, 595, 842); }},
                            {842, 595, [](cairo_t* cr) { drawSample(cr, 842, 595); }}});
}

void encryptPdf(const std::string& in, const std::string& out, const std::string& user, const std::string& owner)
{
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    pdf_document* doc = nullptr;
    bool ok = true;
    fz_var(doc);
    fz_try(ctx)
    {
        doc = pdf_open_document(ctx, in.c_str());
        pdf_write_options opts = pdf_default_write_options;
        opts.do_encrypt = PDF_ENCRYPT_AES_256;
        opts.permissions = -1;
        fz_strlcpy(opts.upwd_utf8, user.c_str(), sizeof opts.upwd_utf8);
        fz_strlcpy(opts.opwd_utf8, owner.c_str(), sizeof opts.opwd_utf8);
        pdf_save_document(ctx, doc, out.c_str(), &opts);
    }
    fz_always(ctx) pdf_drop_document(ctx, doc);
    fz_catch(ctx) ok = false;
    fz_drop_context(ctx);
    if (!ok)
        throw std::runtime_error("cannot encrypt " + in);
}

std::string assemblePdf(const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string linePagesPdf(int claimedCount, const std::vector<std::string>& mediaBoxes)
{
    std::string kids;
    for (size_t i = 0; i < mediaBoxes.size(); ++i)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(claimedCount) + " >>"};
    for (size_t i = 0; i < mediaBoxes.size(); ++i) {
        const std::string content = "2 w 10 10 m 150 90 l S";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBoxes[i] + "] /Contents " +
                          std::to_string(4 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    return assemblePdf(objects);
}

std::string fanOutFormsPdf(int levels, int fan)
{
    auto stream = [](const std::string& dict, const std::string& content) {
        return "<< " + dict + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
    };
    auto repeat = [&](const std::string& op) {
        std::string s;
        for (int k = 0; k < fan; ++k)
            s += op + " ";
        return s;
    };
    // Objects: 1 catalog, 2 pages, 3 page, 4 contents, 5.. forms (5 is the outermost).
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /XObject << /F 5 0 R >> >> >>",
        stream("", "/F Do")};
    for (int i = 0; i < levels; ++i) {
        const bool last = i + 1 == levels;
        const std::string res = last ? "" : "/Resources << /XObject << /F " + std::to_string(6 + i) + " 0 R >> >>";
        objects.push_back(stream("/Type /XObject /Subtype /Form /BBox [0 0 200 100] " + res,
                                 last ? "10 10 m 150 90 l S" : repeat("/F Do")));
    }
    return assemblePdf(objects);
}

void writeImageOnlyPdf(const std::string& path)
{
    // A 4 x 4 RGB checker scaled over the page.
    std::string pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels += ((x + y) % 2) ? std::string("\xff\x00\x00", 3) : std::string("\x00\x00\xff", 3);
    const std::string content = "q 400 0 0 300 0 0 cm /Im0 Do Q";
    WriteFile(path, assemblePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R "
        "/Resources << /XObject << /Im0 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length "
            + std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream",
    }));
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args)
{
    char errTemplate[] = "/tmp/pdftools-stderr-XXXXXX";
    const int errFd = mkstemp(errTemplate);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(errFd);
    result.stderrText = ReadFile(errTemplate);
    unlink(errTemplate);
    return result;
}

int startProgram(const std::string& program, const std::vector<std::string>& args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? int(pid) : -1;
}

void killProgram(int pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

std::string commandOutput(const std::string& commandLine)
{
    std::string output;
    if (FILE* pipe = popen(commandLine.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

bool commandWorks(const std::string& commandLine)
{
    return std::system((commandLine + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace pdftest
