#include "IndependentReader.h"

#include <fstream>

#include "platform/Process.h"

namespace toolchain {

namespace {

const char* ReaderWord(Reader r) {
    switch (r) {
        case Reader::Dxf: return "dxf";
        case Reader::Pdf: return "pdf";
        case Reader::Image: return "image";
        case Reader::ImageColours: return "colours";
        case Reader::BigPng: return "png";
        case Reader::Svg: return "svg";
    }
    return "";
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

}  // namespace

bool Findings::Ok() const { return Get("ok") == "1"; }

std::string Findings::Get(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

double Findings::Number(const std::string& key) const {
    const std::string v = Get(key);
    if (v.empty()) return -1;
    try {
        return std::stod(v);
    } catch (...) {
        return -1;
    }
}

std::string Findings::Describe() const {
    std::string text;
    for (const auto& [k, v] : fields) text += k + "=" + v + " ";
    return text;
}

void IndependentReader::Add(Reader reader, const std::string& path) { m_files.emplace_back(reader, path); }

std::map<std::string, Findings> IndependentReader::Run(const std::filesystem::path& workDir) const {
    std::map<std::string, Findings> found;
    if (m_files.empty()) return found;
    const auto manifest = workDir / "reader-manifest.txt";
    const auto results = workDir / "reader-results.txt";
    {
        std::ofstream out(manifest);
        for (const auto& [reader, path] : m_files) out << ReaderWord(reader) << '\t' << path << '\n';
    }
    std::filesystem::remove(results);
    auto process = platform::Process::Start(
        {{"/usr/bin/python3", QUILLON_SOURCE_DIR "/tests/integration/toolchain/check_outputs.py",
          results.string(), manifest.string()},
         {},
         true});
    if (process) process->Wait();
    std::ifstream in(results);
    for (std::string line; std::getline(in, line);) {
        const auto parts = SplitTabs(line);
        Findings f;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const auto eq = parts[i].find('=');
            if (eq != std::string::npos) f.fields[parts[i].substr(0, eq)] = parts[i].substr(eq + 1);
        }
        found[parts[0]] = std::move(f);
    }
    for (const auto& [reader, path] : m_files)
        if (!found.count(path)) found[path].fields = {{"ok", "0"}, {"reason", "not reported by the reader"}};
    return found;
}

}  // namespace toolchain
