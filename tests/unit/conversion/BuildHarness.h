#pragma once
// Builds job tables with a fixed clock, an in-memory file system and the log kept,
// and expands the placeholders of expected texts.
#include <functional>
#include <string>
#include <vector>

#include "Fakes.h"
#include "conversion/JobTableBuilder.h"
#include "conversion/OptionReader.h"

namespace conversion::test {

inline const std::string kE = "/opt/quillon/";              // executable folder
inline const std::string kW = "/opt/quillon/output/";       // work folder
inline const std::string kT = "2024-03-07_09_05_41_007";    // the fixed clock's stamp

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct Harness {
    FakeClock clock;
    FakeFileSystem fs;
    std::vector<std::string> log;
    BuildEnv env{kE, fs, [this](const std::string& r) { log.push_back(r); }};

    JobTableBuild Build(const MapOptionSource& source, const std::vector<JobRow>& rows,
                        const std::function<bool()>& stop = {}) {
        return OnGenerateInforToMap(rows, ReadConversionOptions(source), env, clock, stop);
    }
    ConvertJob BuildOne(const MapOptionSource& source, const std::string& input) {
        return Build(source, {JobRow{input, {1}, {2}}}).jobs.at(0);
    }
};

}  // namespace conversion::test

namespace conversion::test {
inline JobRow JobRowFor(const std::string& input) { return JobRow{input, {1}, {2}}; }
}  // namespace conversion::test
