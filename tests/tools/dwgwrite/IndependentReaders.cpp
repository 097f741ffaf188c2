#include "IndependentReaders.h"

#include "CorpusFiles.h"
#include "cad/Drawing.h"
#include "cad/Version.h"
#include "cad/dwg/ReadDwg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kTools = QUILLON_SOURCE_DIR "/../shared/tools/libredwg";
const char* kPython = "/usr/bin/python3";

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Output lines of a shell command and its exit status.
std::vector<std::string> Run(const std::string& cmd, int& status) {
    std::vector<std::string> lines;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return lines;
    }
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::string l(buf);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.pop_back();
        lines.push_back(l);
    }
    int rc = pclose(p);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return lines;
}

ReaderCounts ParseCounts(const std::vector<std::string>& lines, int status) {
    ReaderCounts r;
    r.available = true;
    r.ok = status == 0;
    for (const std::string& l : lines) {
        std::istringstream s(l);
        std::string kind;
        long n = 0;
        if (s >> kind >> n && kind.rfind("AUDIT", 0) != 0)
            r.counts[kind] = n;
        else
            r.why += l + " "; // what the reader said besides the counts
    }
    if (!r.ok)
        r.why += "exit status " + std::to_string(status);
    return r;
}

bool HaveEzdxf() {
    return fs::exists(kPython) &&
           std::system((std::string(kPython) + " -c 'import ezdxf' 2>/dev/null").c_str()) == 0;
}

} // namespace

ReaderVerdict Dwgread(const std::string& dwg) {
    ReaderVerdict v;
    if (!fs::exists(kTools + "/dwgread"))
        return v;
    v.available = true;
    int status = 0;
    auto lines = Run("timeout 60 " + kTools + "/dwgread -v2 " + Quote(dwg) + " 2>&1", status);
    if (status != 0)
        v.problems.push_back("exit status " + std::to_string(status));
    static const std::regex modeler("Add entity (REGION|_3DSOLID|BODY) .*");
    static const std::regex other("Add (entity|object) .*");
    bool inModeler = false;
    for (const std::string& l : lines) {
        if (std::regex_match(l, other))
            inModeler = std::regex_match(l, modeler);
        if (l.find("ERROR") != std::string::npos || l.find("CRC32 mismatch") != std::string::npos ||
            l.find("check_CRC mismatch") != std::string::npos ||
            l.find("page checksum mismatch") != std::string::npos) {
            if (inModeler)
                v.inModeler.push_back(v.problems.size());
            v.problems.push_back(l);
        }
    }
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        auto at = it->find("SUCCESS 0x");
        if (at == std::string::npos)
            continue;
        unsigned long code = std::stoul(it->substr(at + 8), nullptr, 16);
        if (code & 0x41)
            v.problems.push_back(*it);
        break;
    }
    v.ok = v.problems.empty();
    return v;
}

ReaderCounts EzdxfCounts(const std::string& dxf) {
    if (!HaveEzdxf())
        return {};
    int status = 0;
    auto lines =
        Run(std::string(kPython) + " " QUILLON_SOURCE_DIR "/tests/tools/dwg/ezdxf_counts.py " +
                Quote(dxf) + " 2>&1",
            status);
    return ParseCounts(lines, status);
}

bool HaveDwg2Dxf() {
    return fs::exists(kTools + "/dwg2dxf");
}

int Dwg2Dxf(const std::string& dwg, const std::string& dxf) {
    fs::remove(dxf);
    int status = 0;
    Run("timeout 60 " + kTools + "/dwg2dxf -y -o " + Quote(dxf) + " " + Quote(dwg) + " 2>&1",
        status);
    return status;
}

ReaderCounts Dwg2DxfEzdxfCounts(const std::string& dwg, const std::string& workDir) {
    if (!HaveDwg2Dxf() || !HaveEzdxf())
        return {};
    const std::string dxf =
        (fs::path(workDir) / (fs::path(dwg).stem().string() + ".ld.dxf")).string();
    const int status = Dwg2Dxf(dwg, dxf);
    if (!fs::exists(dxf)) {
        ReaderCounts r;
        r.available = true;
        r.why = "dwg2dxf wrote no DXF (exit " + std::to_string(status) + ")";
        return r;
    }
    return EzdxfCounts(dxf);
}

ReaderCounts NpmCounts(const std::string& dwg) {
    const fs::path module =
        fs::path(QUILLON_BINARY_DIR) / "npm/node_modules/@mlightcad/libredwg-web";
    int status = 0;
    if (!fs::exists(module) || Run("command -v node", status).empty())
        return {};
    auto lines = Run("timeout 60 node " QUILLON_SOURCE_DIR "/tests/tools/dwgwrite/npm_counts.js " +
                         Quote(module.string()) + " " + Quote(dwg) + " 2>&1",
                     status);
    return ParseCounts(lines, status);
}

// Problems dwgread reports on a file that it also reports on the sound corpus drawings of
// that version (its own limits), with numbers taken out.
static std::string ToHex(unsigned long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lx", v);
    return buf;
}

static std::string Normalised(const std::string& line) {
    static const std::regex number("0x[0-9A-Fa-f]+|[0-9]+");
    return std::regex_replace(line, number, "#");
}

struct OwnLimits {
    std::set<std::string> lines;
    // Whether it misreads the corpus drawings' REGION / 3DSOLID / BODY entities: from 2013
    // it reads their wireframe part as earlier versions lay it out, so what it says inside
    // them depends on the values (a point's bits) and is not a fault of the file.
    bool misreadsModelerEntities = false;
};

static const OwnLimits& DwgreadOwnLimits(cad::Version v) {
    static std::map<cad::Version, OwnLimits> known;
    auto [it, fresh] = known.try_emplace(v);
    if (fresh)
        for (const std::string& path : CorpusDwgFiles()) {
            std::ifstream f(path, std::ios::binary);
            char magic[7] = {};
            f.read(magic, 6);
            if (cad::VersionFromName(magic) != v)
                continue;
            const ReaderVerdict verdict = Dwgread(path);
            for (const std::string& l : verdict.problems)
                it->second.lines.insert(Normalised(l));
            if (!verdict.inModeler.empty() && v >= cad::Version::AC1027)
                it->second.misreadsModelerEntities = true;
        }
    return it->second;
}

static bool ProxyDataQuirk(const std::string& line, const std::set<std::string>& sizes) {
    static const std::regex quirk(
        "ERROR: (Invalid proxy_data size ([0-9]+)\\.|bit_read_TF buffer overflow at [0-9.]+ \\+ "
        "([0-9]+) > [0-9]+).*");
    std::smatch m;
    return std::regex_match(line, m, quirk) && (sizes.count(m[2]) || sizes.count(m[3]));
}

namespace {
// Whether our reader finds an underlay in the file.
bool HoldsUnderlay(const std::string& dwg) {
    cad::Drawing d;
    if (!cad::dwg::ReadDwg(dwg, d).ok)
        return false;
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            if (const auto* u = e.As<cad::UnknownEntity>();
                u && u->dxfName.size() > 8 && u->dxfName.ends_with("UNDERLAY"))
                return true;
    return false;
}
} // namespace

std::string DwgreadFaults(const std::string& dwg, cad::Version v,
                          const std::set<std::string>& proxySizes) {
    ReaderVerdict verdict = Dwgread(dwg);
    std::string out;
    // In a 2007 file dwgread misreads a proxy's graphics byte count the same way, but says
    // so only by its invalid-value bit (a 2007 drawing without such proxies reads clean).
    bool quirk = v == cad::Version::AC1021 && !proxySizes.empty();
    // Before 2010 it sets that bit, naming nothing, on any file with an underlay, whatever
    // the underlay's fields and with or without its definition; it decodes the underlay
    // field for field all the same (dwg2dxf gives its groups back).
    // Only that bit is excused: what else the verdict holds stands.
    if (v < cad::Version::AC1024 && !verdict.problems.empty() &&
        verdict.problems.back().rfind("SUCCESS 0x", 0) == 0 && HoldsUnderlay(dwg)) {
        const unsigned long code = std::stoul(verdict.problems.back().substr(8), nullptr, 16);
        verdict.problems.pop_back(); // the last line: the indices of the others stand
        if (code & 0x01)
            verdict.problems.push_back("SUCCESS 0x" + ToHex(code & ~0x40ul));
    }
    const OwnLimits& limits = DwgreadOwnLimits(v);
    for (size_t i = 0; i < verdict.problems.size(); ++i) {
        const std::string& l = verdict.problems[i];
        if (limits.misreadsModelerEntities &&
            std::ranges::find(verdict.inModeler, i) != verdict.inModeler.end())
            continue;
        if (ProxyDataQuirk(l, proxySizes)) {
            quirk = true;
            continue;
        }
        if (quirk && l.rfind("SUCCESS 0x40", 0) == 0)
            continue;
        if (!limits.lines.count(Normalised(l)))
            out += l + "\n";
    }
    return out;
}
