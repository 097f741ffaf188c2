#include "conversion/Pdf2CadSettings.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace conversion {

namespace {

// The file's lines as text mode reads them: "\r\n" ends a line like "\n". A line may
// be of any length.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!last && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // istream::read turns a failing read (the path is a folder, say) into badbit
    // rather than an exception.
    std::string bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

bool ReadPdf2CadMultiPage(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    for (const std::string& line : SplitLines(*bytes)) {
        if (line == kMultiPageSeveral) return true;
    }
    return false;
}

std::string RewritePdf2CadSettings(const std::optional<std::string>& fileBytes, bool several) {
    const std::string_view wanted = several ? kMultiPageSeveral : kMultiPageOne;
    const std::string_view other = several ? kMultiPageOne : kMultiPageSeveral;
    std::string text;
    bool present = false;
    if (fileBytes) {
        for (const std::string& line : SplitLines(*fileBytes)) {
            if (line.empty()) continue;
            if (line == wanted || line == other) {
                text += wanted;
                present = true;
            } else {
                text += line;
            }
            text += "\r\n";
        }
    }
    if (!present) text += wanted;
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    return text;
}

void WritePdf2CadMultiPage(const std::string& path, bool several) {
    const std::string text = RewritePdf2CadSettings(ReadWholeFile(path), several);
    const std::string fresh = path + ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(fresh, ignored);
            return;
        }
    }
    std::error_code ec;
    // The replacement keeps the permissions of the file it replaces.
    const auto old = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::is_regular_file(old)) {
        std::filesystem::permissions(fresh, old.permissions(), ec);
    }
    std::filesystem::rename(fresh, path, ec);
    if (ec) std::filesystem::remove(fresh, ec);
}

}  // namespace conversion
