#include "archive/ZipReader.h"
#include "archive/Inflate.h"
#include <algorithm>
#include <zlib.h>

namespace archive {
namespace {

constexpr std::uint32_t LocalSig = 0x04034b50, CentralSig = 0x02014b50, EndSig = 0x06054b50;
constexpr std::size_t LocalSize = 30, CentralSize = 46, EndSize = 22;

std::uint32_t U16(std::string_view b, std::size_t at) {
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8;
}
std::uint32_t U32(std::string_view b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return x == y || ((x == '/' || x == '\\') && (y == '/' || y == '\\'));
           });
}

} // namespace

bool ZipReader::Open(std::string_view bytes, std::string& error) {
    m_bytes = bytes;
    m_entries.clear();
    if (bytes.size() < EndSize) {
        error = "not a ZIP archive (too short)";
        return false;
    }
    // The end record lies within the last 64 KiB + its own size (comment).
    std::size_t lowest = bytes.size() > EndSize + 0xFFFF ? bytes.size() - EndSize - 0xFFFF : 0;
    std::size_t end = std::string_view::npos;
    for (std::size_t at = bytes.size() - EndSize + 1; at-- > lowest;)
        if (U32(bytes, at) == EndSig && at + EndSize + U16(bytes, at + 20) <= bytes.size()) {
            end = at;
            break;
        }
    if (end == std::string_view::npos) {
        error = "not a ZIP archive (no end of central directory)";
        return false;
    }
    std::uint32_t count = U16(bytes, end + 10), dirSize = U32(bytes, end + 12),
                  dirOffset = U32(bytes, end + 16);
    if (count == 0xFFFF || dirSize == 0xFFFFFFFF || dirOffset == 0xFFFFFFFF) {
        error = "ZIP64 archives are not supported";
        return false;
    }
    if (std::uint64_t(dirSize) + dirOffset > end) {
        error = "damaged ZIP archive (central directory beyond its end record)";
        return false;
    }
    m_base = end - dirSize - dirOffset;
    std::size_t at = m_base + dirOffset, stop = at + dirSize;
    if (std::uint64_t(count) * CentralSize > dirSize) {
        error = "damaged ZIP archive (more entries than the central directory holds)";
        return false;
    }
    m_entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + CentralSize > stop || U32(bytes, at) != CentralSig) {
            error = "damaged ZIP archive (central directory entry " + std::to_string(i) + ")";
            return false;
        }
        std::size_t nameLen = U16(bytes, at + 28),
                    varLen = nameLen + U16(bytes, at + 30) + U16(bytes, at + 32);
        if (at + CentralSize + varLen > stop) {
            error = "damaged ZIP archive (entry " + std::to_string(i) + " runs past the directory)";
            return false;
        }
        ZipEntry e;
        e.flags = static_cast<std::uint16_t>(U16(bytes, at + 8));
        e.method = static_cast<std::uint16_t>(U16(bytes, at + 10));
        e.crc = U32(bytes, at + 16);
        e.compressedSize = U32(bytes, at + 20);
        e.size = U32(bytes, at + 24);
        e.localOffset = U32(bytes, at + 42);
        e.name.assign(bytes.substr(at + CentralSize, nameLen));
        if (e.compressedSize == 0xFFFFFFFF || e.size == 0xFFFFFFFF || e.localOffset == 0xFFFFFFFF) {
            error = "ZIP64 archives are not supported";
            return false;
        }
        m_entries.push_back(std::move(e));
        at += CentralSize + varLen;
    }
    return true;
}

const ZipEntry* ZipReader::Find(std::string_view name) const {
    for (const ZipEntry& e : m_entries)
        if (e.name == name)
            return &e;
    for (const ZipEntry& e : m_entries)
        if (SameName(e.name, name))
            return &e;
    return nullptr;
}

bool ZipReader::Read(const ZipEntry& e, std::string& out, std::string& error,
                     std::uint64_t maxEntrySize) const {
    auto fail = [&](const std::string& why) {
        error = "ZIP entry " + e.name + ": " + why;
        out.clear();
        return false;
    };
    if (e.Encrypted())
        return fail("encrypted");
    if (e.size > maxEntrySize)
        return fail("larger than " + std::to_string(maxEntrySize) + " bytes");
    std::uint64_t local = m_base + e.localOffset;
    if (local + LocalSize > m_bytes.size() || U32(m_bytes, local) != LocalSig)
        return fail("no local header at its offset");
    std::uint64_t data = local + LocalSize + U16(m_bytes, local + 26) + U16(m_bytes, local + 28);
    if (data + e.compressedSize > m_bytes.size())
        return fail("data runs past the end of the archive");
    std::string_view raw = m_bytes.substr(data, e.compressedSize);
    if (e.method == 0) {
        if (e.compressedSize != e.size)
            return fail("stored sizes disagree");
        out.assign(raw);
    } else if (e.method == 8) {
        std::size_t used = 0;
        switch (Inflate(raw, true, std::size_t(e.size), out, used)) {
        case InflateResult::Done:
            break;
        case InflateResult::TooLarge:
            return fail("inflates beyond its declared size");
        case InflateResult::Truncated:
            return fail("compressed data ends early");
        case InflateResult::Damaged:
            return fail("damaged compressed data");
        }
        if (out.size() != e.size)
            return fail("inflates to " + std::to_string(out.size()) + " bytes, not " +
                        std::to_string(e.size));
    } else {
        return fail("compression method " + std::to_string(e.method) + " is not supported");
    }
    std::uint32_t crc = 0;
    for (std::size_t done = 0; done < out.size();) {
        std::size_t n = std::min<std::size_t>(out.size() - done, 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data() + done), uInt(n));
        done += n;
    }
    if (crc != e.crc)
        return fail("CRC mismatch");
    return true;
}

} // namespace archive
