#include "companion/DownloadModule.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/Paths.h"

namespace companion {
namespace {

constexpr const char* kModuleName = "libquillon-download.so";

struct Loaded {
    const DownloadFunctions* functions = nullptr;
    std::string why;
};

// Beside the program (its lib/ folder), then where the build put it, for the test
// programs that run from the build tree.
Loaded Load() {
    std::string why;
    for (const std::string& dir :
         {platform::GetModuleDir() + "lib/", std::string(QUILLON_DOWNLOAD_MODULE_DIR "/")}) {
        // Kept loaded for the rest of the run: its functions may be running on a thread.
        void* module = dlopen((dir + kModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            if (why.empty())
                why = dlerror();
            continue;
        }
        using Entry = const DownloadFunctions* (*)();
        if (auto entry = reinterpret_cast<Entry>(dlsym(module, "QuillonDownloadFunctions")))
            return {entry(), {}};
        why = dir + kModuleName + " has no download functions";
        dlclose(module);
    }
    return {nullptr, why};
}

} // namespace

const DownloadFunctions* DownloadModule(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.functions && why)
        *why = loaded.why;
    return loaded.functions;
}

} // namespace companion
