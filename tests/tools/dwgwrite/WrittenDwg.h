#pragma once
// A drawing written as DWG and read back by our reader: the sequence the writer tests share.
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "cad/Drawing.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

struct WrittenDwg {
    std::vector<std::uint8_t> bytes;
    cad::dwg::WriteNote note;
    cad::Drawing back;
    cad::dwg::ReadReport report;
};

// Writes `d` as a DWG of version `v` and reads it back; fails when either fails or when
// what is read back is damaged.
testing::AssertionResult WriteAndReadBack(const cad::Drawing& d, cad::Version v, WrittenDwg& out);
