#pragma once
// Pages of a section are independent once laid out: their compression and coding run side
// by side on a few threads, joined before the call returns.
#include <cstddef>
#include <functional>

namespace cad::dwg {

// How many threads page work takes: the processors this process may run on, at most a few
// (the converter runs several at once), at least one.
unsigned PageThreads();

// Calls work(i) once for every i below count, on up to PageThreads() threads (the caller's
// among them; with one, in order on the caller's alone). The first exception a call throws
// stops the handing out of further pages and is rethrown once every thread is joined.
void ForEachPage(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace cad::dwg
