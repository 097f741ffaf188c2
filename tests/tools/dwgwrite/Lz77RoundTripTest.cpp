// Both page compressors (2004 family and 2007) against our decompressors, on one table of
// input shapes: short inputs around each format's shortest first run, pages of one byte,
// random and small-alphabet pages, text-like records, runs past every length code, and
// repeats near and beyond each window.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "Lz77.h"
#include "Lz77Compressor.h"
#include "Lz77CompressorR2007.h"
#include "Lz77R2007.h"

using namespace cad::dwg;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Random(std::size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    Bytes v(n);
    for (uint8_t& b : v)
        b = uint8_t(rng() % alphabet);
    return v;
}

Bytes TextRecords(int count) {
    Bytes text;
    for (int i = 0; i < count; ++i) {
        std::string s = "LINE layer " + std::to_string(i % 37) + " 10 " + std::to_string(i * 7);
        text.insert(text.end(), s.begin(), s.end());
    }
    return text;
}

// Random bytes, then a copy of their start: the copy lies beyond the 2004 window (0x4000).
Bytes FarRepeats() {
    Bytes far = Random(0x5000, 7);
    Bytes start(far.begin(), far.begin() + 0x800);
    far.insert(far.end(), start.begin(), start.end());
    return far;
}

// Repeats at each distance class of the 2007 references (2-byte, 3-byte and long).
Bytes RepeatsAtEveryDistance() {
    Bytes out;
    for (std::size_t d : {300u, 5000u, 12000u, 40000u}) {
        Bytes block = Random(d, unsigned(d));
        out.insert(out.end(), block.begin(), block.end());
        out.insert(out.end(), block.begin(), block.begin() + 60);
    }
    return out;
}

// Runs of one byte of every length up to 400.
Bytes Runs() {
    Bytes runs;
    for (int i = 0; i < 300; ++i)
        runs.insert(runs.end(), std::size_t(1 + i * 7 % 400), uint8_t(i));
    return runs;
}

// Literal runs and matches of every length around the length codes.
Bytes LiteralsAndRuns() {
    Bytes out;
    for (int i = 0; i < 400; ++i) {
        Bytes lit = Random(std::size_t(1 + i * 7 % 300), unsigned(i));
        out.insert(out.end(), lit.begin(), lit.end());
        out.insert(out.end(), std::size_t(3 + i * 13 % 600), uint8_t(i));
    }
    return out;
}

struct Codec {
    const char* name;
    std::size_t page;     // the page size the writer compresses
    std::size_t shortest; // what a decompressed stream holds at least (inputs are padded)
    std::function<Bytes(const uint8_t*, std::size_t)> compress;
    std::function<bool(const uint8_t*, std::size_t, uint8_t*, std::size_t, std::string&)>
        decompress;
};

const Codec kCodecs[] = {
    {"2004", 0x7400, 4, CompressR2004, DecompressR2004},
    {"2007", 0xF800, 8, CompressR2007, DecompressR2007},
};

} // namespace

TEST(DwgLz77Compressors, RoundTripEveryShapeOfInput) {
    struct Case {
        const char* what;
        std::function<Bytes(std::size_t page)> data;
        double maxRatio2004, maxRatio2007; // compressed / original at most (inputs > 100 bytes)
    };
    const std::vector<Case> cases = {
        {"empty", [](std::size_t) { return Bytes{}; }, 100, 100},
        {"one byte", [](std::size_t) { return Bytes{7}; }, 100, 100},
        {"three bytes",
         [](std::size_t) {
             return Bytes{1, 2, 3};
         },
         100, 100},
        {"four bytes",
         [](std::size_t) {
             return Bytes{1, 2, 3, 4};
         },
         100, 100},
        {"seven bytes", [](std::size_t) { return Bytes{1, 2, 3, 4, 5, 6, 7}; }, 100, 100},
        {"eight bytes", [](std::size_t) { return Bytes{1, 2, 3, 4, 5, 6, 7, 8}; }, 100, 100},
        {"zeros, one page", [](std::size_t page) { return Bytes(page, 0); }, 0.01, 0.01},
        {"long run past every length code", [](std::size_t) { return Bytes(300000, 0xAB); }, 0.01,
         0.01},
        {"random", [](std::size_t page) { return Random(page, 1); }, 1.05, 1.05},
        {"small alphabet", [](std::size_t page) { return Random(page, 2, 4); }, 0.6, 0.6},
        {"text-like records", [](std::size_t) { return TextRecords(3000); }, 0.3, 0.3},
        // Out of the 2004 window, within the 2007 one.
        {"far repeats", [](std::size_t) { return FarRepeats(); }, 1.05, 0.95},
        {"repeats at every distance", [](std::size_t) { return RepeatsAtEveryDistance(); }, 1.05,
         1.0},
        {"runs of every length", [](std::size_t) { return Runs(); }, 0.1, 0.1},
        {"literals and runs of every length", [](std::size_t) { return LiteralsAndRuns(); }, 0.75,
         0.75},
    };
    for (const Codec& codec : kCodecs)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(codec.name) + ": " + c.what);
            const Bytes in = c.data(codec.page);
            const Bytes packed = codec.compress(in.data(), in.size());
            Bytes out(std::max(in.size(), codec.shortest), 0);
            std::string error;
            ASSERT_TRUE(
                codec.decompress(packed.data(), packed.size(), out.data(), out.size(), error))
                << error;
            out.resize(in.size());
            EXPECT_EQ(out, in);
            const double ratio = codec.page == 0x7400 ? c.maxRatio2004 : c.maxRatio2007;
            if (in.size() > 100)
                EXPECT_LE(double(packed.size()), ratio * double(in.size()));
        }
}
