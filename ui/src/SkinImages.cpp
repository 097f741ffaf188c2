#include "ui/SkinImages.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>

#include "ui/SkinArchive.h"

namespace ui {
namespace {

struct Cache {
    unsigned generation = 0; // of the skin archive the pictures came from
    std::unordered_map<std::string, std::shared_ptr<Image>> images;
};

// Used from the UI thread only; Prepare's workers hand their pictures back to it.
Cache& Current() {
    static Cache cache;
    if (cache.generation != SkinArchive::Global().Generation()) {
        cache.images.clear();
        cache.generation = SkinArchive::Global().Generation();
    }
    return cache;
}

std::shared_ptr<Image> Decode(const std::string& file) {
    if (!Host::IsInstalled())
        return nullptr;
    auto bytes = SkinArchive::Global().Read(file);
    return bytes ? Host::Current().DecodeImage(*bytes) : nullptr;
}

} // namespace

std::shared_ptr<Image> SkinImages::Get(const std::string& file) {
    if (file.empty())
        return nullptr;
    Cache& cache = Current();
    if (auto it = cache.images.find(file); it != cache.images.end())
        return it->second;
    return cache.images.emplace(file, Decode(file)).first->second;
}

bool SkinImages::IsDecoded(const std::string& file) {
    return Current().images.contains(file);
}

void SkinImages::Prepare(const std::vector<std::string>& files) {
    Cache& cache = Current();
    std::vector<std::string> missing;
    for (const std::string& f : files)
        if (!f.empty() && !cache.images.contains(f) &&
            std::ranges::find(missing, f) == missing.end())
            missing.push_back(f);
    if (missing.size() < 2) {
        for (const std::string& f : missing)
            Get(f);
        return;
    }
    std::vector<std::shared_ptr<Image>> decoded(missing.size());
    std::atomic<std::size_t> next{0};
    const unsigned workers =
        std::min<unsigned>(static_cast<unsigned>(missing.size()),
                           std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    {
        std::vector<std::jthread> pool;
        for (unsigned w = 0; w < workers; ++w)
            pool.emplace_back([&] {
                for (std::size_t i; (i = next++) < missing.size();)
                    decoded[i] = Decode(missing[i]);
            });
    } // joined here
    for (std::size_t i = 0; i < missing.size(); ++i)
        cache.images.emplace(missing[i], std::move(decoded[i]));
}

void SkinImages::Clear() {
    Current().images.clear();
}

} // namespace ui
