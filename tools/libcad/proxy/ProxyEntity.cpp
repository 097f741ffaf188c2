// ACAD_PROXY_ENTITY groups: 90 class 498, 91 application class, 92 graphics
// bytes and their 310 chunks, 93 data bits and their chunks, the object ids up
// to 94, then 95 and 70.
#include "cad/proxy/ProxyEntity.h"
#include "cad/Hex.h"
#include <algorithm>

namespace cad::proxy {
namespace {

struct IdKind {
    int group;
    std::uint8_t handleCode;
};
constexpr IdKind kIdKinds[] = {{350, 2}, {360, 3}, {330, 4}, {340, 5}};

bool IsIdCode(int code) {
    return std::ranges::any_of(kIdKinds, [&](const IdKind& k) { return k.group == code; });
}

// Reads 310 chunks from tags[i] on until `bytes` are gathered.
bool ReadChunks(const Tags& tags, std::size_t& i, std::size_t bytes, std::vector<std::uint8_t>& out,
                std::string& problem, const char* what) {
    while (out.size() < bytes && i < tags.size() && tags[i].code == 310) {
        const std::string& h = tags[i].value;
        if (h.size() % 2 != 0) {
            problem = std::string(what) + ": a chunk of an odd number of hex digits";
            return false;
        }
        for (std::size_t k = 0; k < h.size(); k += 2) {
            int hi = HexDigit(h[k]), lo = HexDigit(h[k + 1]);
            if (hi < 0 || lo < 0) {
                problem = std::string(what) + ": a chunk that is not hexadecimal";
                return false;
            }
            out.push_back(std::uint8_t(hi << 4 | lo));
        }
        ++i;
    }
    if (out.size() < bytes) {
        problem = std::string(what) + ": " + std::to_string(bytes) + " bytes announced, " +
                  std::to_string(out.size()) + " present";
        return false;
    }
    // A last chunk may pad beyond the size; the size is what the data holds.
    out.resize(bytes);
    return true;
}

} // namespace

int IdGroupOfHandleCode(std::uint8_t code) {
    for (const IdKind& k : kIdKinds)
        if (k.handleCode == code)
            return k.group;
    return 330;
}

std::uint8_t HandleCodeOfIdGroup(int group) {
    for (const IdKind& k : kIdKinds)
        if (k.group == group)
            return k.handleCode;
    return 4;
}

void AppendBinary(Tags& out, const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < bytes.size(); at += 127) {
        std::string h;
        const std::size_t end = std::min(bytes.size(), at + 127);
        for (std::size_t k = at; k < end; ++k) {
            h += kDigits[bytes[k] >> 4];
            h += kDigits[bytes[k] & 15];
        }
        out.emplace_back(310, std::move(h));
    }
}

Tags ToGroups(const ProxyEntity& p) {
    Tags t;
    t.emplace_back(100, "AcDbProxyEntity");
    t.emplace_back(90, kProxyEntityClassId);
    t.emplace_back(91, p.appClassId);
    if (!p.graphics.empty()) {
        t.emplace_back(92, int(p.graphics.size()));
        AppendBinary(t, p.graphics);
    }
    t.emplace_back(93, (long long)p.dataBits);
    AppendBinary(t, p.data);
    t.insert(t.end(), p.ids.begin(), p.ids.end());
    t.emplace_back(94, 0);
    t.emplace_back(95, (long long)p.drawingFormat);
    t.emplace_back(70, p.originalFormat);
    return t;
}

bool FromGroups(const Tags& tags, ProxyEntity& out, std::string& problem) {
    out = {};
    std::size_t i = 0;
    bool sawData = false;
    while (i < tags.size()) {
        const Tag& t = tags[i++];
        switch (t.code) {
        case 91:
            out.appClassId = int(t.AsInt());
            break;
        case 92: {
            const long long n = t.AsInt();
            if (n < 0 || n > (1LL << 31)) {
                problem = "proxy graphics of " + t.value + " bytes";
                return false;
            }
            if (!ReadChunks(tags, i, std::size_t(n), out.graphics, problem, "proxy graphics"))
                return false;
            break;
        }
        case 93: {
            const long long bits = t.AsInt();
            if (bits < 0 || bits > (1LL << 34)) {
                problem = "proxy data of " + t.value + " bits";
                return false;
            }
            out.dataBits = std::uint32_t(bits);
            sawData = true;
            if (!ReadChunks(tags, i, std::size_t((bits + 7) / 8), out.data, problem, "proxy data"))
                return false;
            break;
        }
        case 95:
            out.drawingFormat = std::uint32_t(t.AsInt());
            break;
        case 70:
            out.originalFormat = int(t.AsInt());
            break;
        default:
            if (IsIdCode(t.code) && sawData)
                out.ids.push_back(t);
        }
    }
    return true;
}

} // namespace cad::proxy
