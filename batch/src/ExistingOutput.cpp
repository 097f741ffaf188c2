#include "batch/ExistingOutput.h"

#include <filesystem>
#include <system_error>

#include "conversion/PathText.h"
#include "conversion/UniqueTimeStamps.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

// "2024-03-07_09_05_41_007": digits with '-' and '_' at fixed places.
bool IsStamp(std::string_view s) {
    constexpr std::string_view kShape = "dddd-dd-dd_dd_dd_dd_ddd";
    static_assert(kShape.size() == conversion::kStampBytes);
    if (s.size() != kShape.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool digit = s[i] >= '0' && s[i] <= '9';
        if (kShape[i] == 'd' ? !digit : s[i] != kShape[i])
            return false;
    }
    return true;
}

bool Newer(const fs::path& output, fs::file_time_type input) {
    std::error_code ec;
    const auto t = fs::last_write_time(output, ec);
    return !ec && t > input;
}

bool HoldsEntry(const fs::path& folder) {
    std::error_code ec;
    return fs::directory_iterator(folder, ec) != fs::directory_iterator();
}

} // namespace

bool IsStampedName(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() != prefix.size() + conversion::kStampBytes + suffix.size())
        return false;
    if (!name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    return IsStamp(name.substr(prefix.size(), conversion::kStampBytes));
}

const std::vector<std::string>& ExistingOutputs::NamesIn(const std::string& folder) {
    const auto [it, added] = m_names.try_emplace(folder);
    if (!added)
        return it->second;
    std::error_code ec;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && entry != end; entry.increment(ec))
        it->second.push_back(entry->path().filename().string());
    return it->second;
}

std::optional<std::string>
ExistingOutputs::FreshOutput(const std::string& input, conversion::ConversionKind kind,
                             const conversion::ConversionOptions& options) {
    const conversion::KindRow& row = conversion::RowOf(kind);
    const fs::path in(input);
    const std::string stem(conversion::StemOf(input));
    // Beside the input the output name starts with the input's whole name.
    const fs::path folder =
        options.toInputFolder ? in.parent_path() : fs::path(options.customFolder);
    const std::string prefix = options.toInputFolder ? in.filename().string() : stem;
    const std::string suffix =
        row.output == conversion::OutputForm::File ? std::string(row.extension) : std::string();

    std::error_code ec;
    const auto inputTime = fs::last_write_time(in, ec);
    if (ec)
        return std::nullopt;
    for (const std::string& name : NamesIn(folder.string())) {
        if (!IsStampedName(name, prefix, suffix))
            continue;
        fs::path output = folder / name;
        switch (row.output) {
        case conversion::OutputForm::File:
            break;
        case conversion::OutputForm::Folder:
            if (!HoldsEntry(output))
                continue;
            break;
        case conversion::OutputForm::FileInFolder:
            output /= stem + std::string(row.extension);
            break;
        }
        if (Newer(output, inputTime))
            return output.string();
    }
    return std::nullopt;
}

} // namespace batch
