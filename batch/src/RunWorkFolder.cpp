#include "batch/RunWorkFolder.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace batch {

namespace fs = std::filesystem;

RunWorkFolder::RunWorkFolder(const std::string& moduleDir) {
    const fs::path base = fs::path(moduleDir) / "output";
    std::error_code ec;
    fs::create_directories(base, ec);
    std::random_device seed;
    std::mt19937_64 rng(seed());
    // Creating a folder that exists fails, so a name another run holds is never shared.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("batch-" + std::to_string(rng() % 1000000000000ULL));
        if (fs::create_directory(candidate, ec)) {
            m_path = candidate.string() + "/";
            return;
        }
    }
}

RunWorkFolder::~RunWorkFolder() {
    std::error_code ec;
    if (!m_path.empty())
        fs::remove(fs::path(m_path).parent_path(), ec); // only when empty
}

} // namespace batch
