#include "batch/BatchOptions.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "batch/ModeWords.h"
#include "conversion/ComboItems.h"
#include "conversion/OptionReader.h"
#include "conversion/PathText.h"

namespace batch {

namespace {

using conversion::ConversionMode;
using M = ConversionMode;

// Modes an option belongs to, as a bit per mode; 0: every mode.
constexpr std::uint32_t Bit(M m) {
    return 1u << static_cast<int>(m);
}
constexpr std::uint32_t kAll = 0;

using Apply = std::optional<std::string> (*)(BatchRequest& r, std::string_view value);

struct OptionSpec {
    std::string_view name;  // "--page"
    std::string_view value; // what the value is called in the usage; "" for a flag
    std::uint32_t modes;
    std::string_view help;
    Apply apply;
};

std::string Lower(std::string_view s) {
    return conversion::ToLowerAscii(std::string(s));
}

std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

// The years and numbers of a version item: "AutoCAD 2013/2014/2015" -> 2013, 2014, ...
bool ItemNamesVersion(std::string_view item, std::string_view word) {
    item.remove_prefix(item.find(' ') + 1);
    while (!item.empty()) {
        const auto slash = item.find('/');
        if (item.substr(0, slash) == word)
            return true;
        if (slash == std::string_view::npos)
            break;
        item.remove_prefix(slash + 1);
    }
    return false;
}

std::optional<std::string> SetVersion(BatchRequest& r, std::string_view v) {
    for (std::size_t i = 0; i < conversion::kCadVersions.size(); ++i)
        if (ItemNamesVersion(conversion::kCadVersions[i].itemText, v)) {
            r.options.cadVersionIndex = static_cast<int>(i);
            return std::nullopt;
        }
    return "--version: no such version \"" + std::string(v) +
           "\" (2018, 2013 ... 2000, 14, 13, 12)";
}

std::optional<std::string> SetFormat(BatchRequest& r, std::string_view v) {
    const std::string f = Lower(v);
    if (f != "dwg" && f != "dxf")
        return "--format: dwg or dxf, not \"" + std::string(v) + "\"";
    r.options.targetDwg = f == "dwg";
    return std::nullopt;
}

std::optional<std::string> SetPage(BatchRequest& r, std::string_view v) {
    const auto sizes = r.mode == M::Cad2Pdf
                           ? conversion::kPageSizesCad2Pdf
                           : std::span<const std::string_view>(conversion::kPageSizesCad2Pic);
    for (std::string_view size : sizes)
        if (WithoutBlanks(size) == WithoutBlanks(Lower(v))) {
            r.options.pageSize = std::string(size);
            return std::nullopt;
        }
    return "--page: not a page size of this mode: \"" + std::string(v) +
           "\" (such as \"1920 * 1080\")";
}

std::optional<std::string> SetQuality(BatchRequest& r, std::string_view v) {
    std::string text = WithoutBlanks(v);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!text.ends_with("DPI"))
        text += "DPI";
    for (std::string_view q : conversion::kOutputQualities)
        if (q == text) {
            r.options.resolution = conversion::ResolutionFromQuality(std::string(q));
            return std::nullopt;
        }
    return "--quality: not a quality of the page: \"" + std::string(v) + "\" (100 ... 4800)";
}

std::optional<std::string> SetImage(BatchRequest& r, std::string_view v) {
    for (std::string_view type : conversion::kImageTypes)
        if (Lower(type) == Lower(v)) {
            r.options.imageType = Lower(type);
            return std::nullopt;
        }
    return "--image: png, jpg, bmp, tiff, wmf, gif or svg, not \"" + std::string(v) + "\"";
}

std::optional<std::string> SetGray(BatchRequest& r, std::string_view) {
    r.options.colourOutput = false;
    return std::nullopt;
}

std::optional<std::string> SetBlackBackground(BatchRequest& r, std::string_view) {
    r.options.keepBackground = false;
    return std::nullopt;
}

std::optional<std::string> SetPdfLayout(BatchRequest& r, std::string_view v) {
    if (v != "side-by-side" && v != "one-per-page")
        return "--pdf-layout: side-by-side or one-per-page, not \"" + std::string(v) + "\"";
    r.options.severalFiles = v == "one-per-page";
    return std::nullopt;
}

std::optional<std::string> SetOut(BatchRequest& r, std::string_view v) {
    if (v.empty())
        return "--out: needs a folder";
    r.outDir = std::string(v);
    while (r.outDir.size() > 1 && r.outDir.back() == '/')
        r.outDir.pop_back();
    return std::nullopt;
}

std::optional<std::string> SetRecursive(BatchRequest& r, std::string_view) {
    r.recursive = true;
    return std::nullopt;
}

std::optional<std::string> SetJobs(BatchRequest& r, std::string_view v) {
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > 4096)
        return "--jobs: a number from 1 to 4096, not \"" + std::string(v) + "\"";
    r.jobs = n;
    return std::nullopt;
}

std::optional<std::string> SetReport(BatchRequest& r, std::string_view v) {
    if (v.empty())
        return "--report: needs a file";
    r.reportPath = std::string(v);
    return std::nullopt;
}

std::optional<std::string> SetSkipExisting(BatchRequest& r, std::string_view) {
    r.skipExisting = true;
    return std::nullopt;
}

std::optional<std::string> SetShard(BatchRequest& r, std::string_view v) {
    r.shard = ParseShard(v);
    if (!r.shard)
        return "--shard: I/N with 1 <= I <= N, not \"" + std::string(v) + "\"";
    return std::nullopt;
}

std::optional<std::string> SetMerge(BatchRequest& r, std::string_view) {
    r.mergeReports = true;
    return std::nullopt;
}

std::optional<std::string> SetHelp(BatchRequest& r, std::string_view) {
    r.help = true;
    return std::nullopt;
}

constexpr std::uint32_t kPdfPages = Bit(M::Cad2Pdf) | Bit(M::Cad2Pic);

constexpr std::array<OptionSpec, 18> kOptions{{
    {"--mode", "MODE", kAll, "cad2version, cad2pdf, cad2pic, pdf2cad, dwgdxf or cad2dwf", nullptr},
    {"--version", "YEAR", Bit(M::Cad2Version), "target version: 2018, 2013 ... 2000, 14, 13, 12",
     SetVersion},
    {"--format", "dwg|dxf", Bit(M::Cad2Version) | Bit(M::Pdf2Cad), "output format", SetFormat},
    {"--page", "\"W * H\"", kPdfPages, "page size, such as \"1920 * 1080\"", SetPage},
    {"--quality", "DPI", Bit(M::Cad2Pdf), "100, 300, 400, 600, 720, 1200, 2400 or 4800",
     SetQuality},
    {"--gray", "", kPdfPages, "grey output instead of colour", SetGray},
    {"--black-background", "", kPdfPages, "black background instead of the drawing's",
     SetBlackBackground},
    {"--image", "TYPE", Bit(M::Cad2Pic), "png, jpg, bmp, tiff, wmf, gif or svg", SetImage},
    {"--pdf-layout", "LAYOUT", Bit(M::Pdf2Cad), "side-by-side (one file) or one-per-page",
     SetPdfLayout},
    {"--out", "DIR", kAll,
     "outputs under DIR, keeping the folders' tree (default: beside each input)", SetOut},
    {"--recursive", "", kAll, "folders with all their subfolders", SetRecursive},
    {"--jobs", "N", kAll, "converters at once (default: the processors available)", SetJobs},
    {"--report", "FILE", kAll, "JSON Lines report, one line per file", SetReport},
    {"--skip-existing", "", kAll, "skip files whose output is newer than the input",
     SetSkipExisting},
    {"--shard", "I/N", kAll, "convert only the I-th of N shards of the sorted input list",
     SetShard},
    {"--merge-reports", "", kAll,
     "join the reports given as paths; tells what is missing or failed", SetMerge},
    {"--help", "", kAll, "this text", SetHelp},
    {"--", "", kAll, "every argument after it is a path", nullptr},
}};

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions)
        if (spec.name == name)
            return &spec;
    return nullptr;
}

struct Given {
    const OptionSpec* spec;
    std::string value;
};

} // namespace

conversion::ConversionOptions DefaultOptions(ConversionMode mode) {
    conversion::ConversionOptions o;
    o.mode = mode;
    o.modePageFound = mode != M::None;
    switch (mode) {
    case M::Cad2Version:
        o.targetDwg = true;
        o.cadVersionIndex = 0;
        break;
    case M::Cad2Pdf:
        o.colourOutput = true;
        o.pageSize = std::string(conversion::kPageSizesCad2Pdf[conversion::kDefaultPageSizeIndex]);
        o.resolution = conversion::ResolutionFromQuality(
            std::string(conversion::kOutputQualities[conversion::kDefaultOutputQualityIndex]));
        break;
    case M::Cad2Pic:
        o.colourOutput = true;
        o.pageSize = std::string(conversion::kPageSizesCad2Pic[conversion::kDefaultPageSizeIndex]);
        o.imageType = Lower(conversion::kImageTypes[conversion::kDefaultImageTypeIndex]);
        break;
    case M::Pdf2Cad:
        o.severalFiles = false;
        break;
    case M::DwgDxf:
    case M::Cad2Dwf:
    case M::None:
        break;
    }
    return o;
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> args) {
    BatchRequest r;
    std::vector<Given> given;
    std::optional<std::string> modeWord;
    bool pathsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (pathsOnly || !arg.starts_with("--")) {
            r.paths.push_back(arg);
            continue;
        }
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const OptionSpec* spec = FindOption(name);
        if (!spec)
            return {std::nullopt, "unknown option " + name};
        if (spec->name == "--") {
            pathsOnly = true;
            continue;
        }
        std::string value;
        if (!spec->value.empty()) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return {std::nullopt, name + ": needs a value (" + std::string(spec->value) + ")"};
            }
        } else if (eq != std::string::npos) {
            return {std::nullopt, name + ": takes no value"};
        }
        if (spec->name == "--mode") {
            modeWord = value;
            continue;
        }
        given.push_back({spec, std::move(value)});
    }
    for (const Given& g : given)
        if (g.spec->name == "--help" || g.spec->name == "--merge-reports")
            g.spec->apply(r, g.value);
    if (r.help)
        return {r, {}};

    if (!r.mergeReports) {
        if (!modeWord)
            return {std::nullopt, "--mode: missing (cad2pdf, cad2version, ...)"};
        r.mode = ModeOfWord(*modeWord);
        if (r.mode == M::None)
            return {std::nullopt, "--mode: no such mode \"" + *modeWord + "\""};
    }
    r.options = DefaultOptions(r.mode);
    for (const Given& g : given) {
        if (g.spec->modes != kAll && (g.spec->modes & Bit(r.mode)) == 0)
            return {std::nullopt, std::string(g.spec->name) + ": not an option of --mode " +
                                      std::string(ModeWord(r.mode))};
        if (auto error = g.spec->apply(r, g.value))
            return {std::nullopt, *error};
    }
    if (r.paths.empty())
        return {std::nullopt, r.mergeReports ? "--merge-reports: no report files given"
                                             : "no files or folders given"};
    return {std::move(r), {}};
}

std::string UsageText() {
    std::string text =
        "usage: quillon-batch --mode MODE [options] [--out DIR] [--recursive] [--jobs N]\n"
        "                     [--report FILE] [--skip-existing] [--shard I/N] PATH...\n"
        "       quillon-batch --merge-reports [--report FILE] REPORT...\n"
        "exit status: 0 every file converted, 1 some did not, 2 usage error\n\n";
    for (const OptionSpec& spec : kOptions) {
        std::string left = "  " + std::string(spec.name);
        if (!spec.value.empty())
            left += " " + std::string(spec.value);
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += "  ";
        text += left + std::string(spec.help) + "\n";
    }
    return text;
}

} // namespace batch
