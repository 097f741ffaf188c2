#pragma once
// Where the companion's installer comes from: "companion.ini" beside the executable,
//   url=https://<host>/silent/penrill_quillon-tj.exe
//   sha256=<64 hexadecimal digits of the installer>
//   cafile=<optional CA bundle; relative to the executable's folder>
//   maxbytes=<optional upper limit of the download in bytes; 1 GiB when not given>
// There is no built-in server: without this file nothing is downloaded.
#include <cstdint>
#include <optional>
#include <string>

namespace companion {

struct CompanionSettings {
    std::string url;
    std::string sha256;  // lower case
    std::string caFile;  // empty: the system's trust store
    std::uint64_t maxBytes = std::uint64_t(1) << 30;
};

inline constexpr const char* kSettingsFileName = "companion.ini";

// Reads `path` (the folder's settings file); nullopt when missing, or when the URL is
// not https or the checksum is not 64 hexadecimal digits.
std::optional<CompanionSettings> LoadCompanionSettings(const std::string& path, const std::string& moduleDir);

}  // namespace companion
