#pragma once
// The string stream of AC1021 and later (header variables and objects): the texts follow
// the data, then their size in bits (one RS, or two when it needs more than 15 bits), then
// the bit that says a string stream is there. Streams::LocateStrings reads it back.
#include "BitWriter.h"

namespace cad::dwg {

// Appends `strings` and its trailer to `data`; afterwards data.bitPos() is the end bit of
// data and strings that objects and the header store.
void AppendStringStream(BitWriter& data, const BitWriter& strings);

} // namespace cad::dwg
