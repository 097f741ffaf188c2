#include "cad/Name.h"

#include <mutex>
#include <unordered_set>

namespace cad {
namespace {

struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>()(s);
    }
};

// Kept for the life of the process: entities of any drawing may point into it, and
// the names a process meets are few (layers, linetypes, plot styles of its drawings).
struct Pool {
    std::mutex lock;
    std::unordered_set<std::string, Hash, std::equal_to<>> names;
};

Pool& ThePool() {
    static Pool* pool = new Pool; // never destroyed: names outlive static drawings
    return *pool;
}

} // namespace

// Outside the pool: the pool never holds an empty text, so equal names still share a copy.
const std::string& Name::Empty() {
    static const std::string empty;
    return empty;
}

const std::string* Name::Intern(std::string_view s) {
    if (s.empty())
        return &Empty();
    Pool& p = ThePool();
    std::lock_guard<std::mutex> guard(p.lock);
    auto it = p.names.find(s);
    if (it == p.names.end())
        it = p.names.emplace(s).first;
    return &*it;
}

} // namespace cad
