#pragma once
#include <string>
#include <utility>

namespace cad {

// Result of a library call: ok, or a one-line reason fit for stderr.
// The library throws nothing across its interface.
struct Status {
    bool ok = true;
    std::string message;

    static Status Ok() { return {}; }
    static Status Error(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

} // namespace cad
