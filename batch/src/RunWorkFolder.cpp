#include "batch/RunWorkFolder.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace batch {

namespace fs = std::filesystem;

RunWorkFolder::RunWorkFolder(const std::string& moduleDir) {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    std::error_code ec;
    // An installation others share may be read-only: then the system's temporary folder.
    for (const fs::path& base : {fs::path(moduleDir) / "output", fs::temp_directory_path(ec)}) {
        if (base.empty())
            continue;
        fs::create_directories(base, ec);
        // Creating a folder that exists fails, so a name another run holds is never shared.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate =
                base / ("quillon-batch-" + std::to_string(rng() % 1000000000000ULL));
            if (fs::create_directory(candidate, ec)) {
                m_path = candidate.string() + "/";
                return;
            }
        }
    }
}

RunWorkFolder::~RunWorkFolder() {
    std::error_code ec;
    if (!m_path.empty())
        fs::remove(fs::path(m_path).parent_path(), ec); // only when empty
}

} // namespace batch
