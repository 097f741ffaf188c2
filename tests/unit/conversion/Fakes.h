#pragma once
// Test doubles: a settable clock, a file system in memory that records what is
// created, and option controls held in maps.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "conversion/ComboItems.h"
#include "conversion/ConversionMode.h"
#include "conversion/ConversionOptions.h"
#include "conversion/OptionSource.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"

namespace conversion::test {

class FakeClock : public platform::Clock {
public:
    platform::LocalTime now{2024, 3, 7, 9, 5, 41, 7};
    platform::LocalTime Now() const override { return now; }
};

class FakeFileSystem : public platform::FileSystem {
public:
    mutable std::set<std::string> existing;  // created folders join it
    mutable std::vector<std::string> created;  // every CreateDirectory call, in order

    bool Exists(const std::string& path) const override { return existing.count(path) != 0; }
    bool IsDirectory(const std::string& path) const override { return Exists(path); }
    bool ListDirectory(const std::string&, std::vector<platform::DirEntry>&) const override {
        return false;
    }
    bool CreateDirectory(const std::string& path) const override {
        created.push_back(path);
        return existing.insert(path).second;
    }
    bool DeleteFile(const std::string&) const override { return false; }
    bool RemoveDirectory(const std::string&) const override { return false; }
    bool FileSize(const std::string&, unsigned long long&) const override { return false; }

    std::set<std::string> CreatedSet() const { return {created.begin(), created.end()}; }
};

class MapOptionSource : public OptionSource {
public:
    int page = -1;
    bool pageExists = true;
    std::map<std::string, bool, std::less<>> options;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, int, std::less<>> comboIndexes;
    std::optional<bool> oldDir = true;
    std::string outPath;

    // The controls of a mode page as the skin sets them up.
    static MapOptionSource SkinDefaults(ConversionMode mode) {
        MapOptionSource s;
        s.page = static_cast<int>(mode);
        switch (mode) {
            case ConversionMode::Cad2Version:
                s.options = {{"opt_DWG", true}, {"opt_DXF", false}};
                s.SetCombo("comboCADVersion", 0, std::string(kCadVersions[0].itemText));
                break;
            case ConversionMode::Cad2Pdf:
            case ConversionMode::Cad2Pic:
                s.options = {{"opt_Color", true}, {"opt_Gray", false},
                             {"opt_bkColor", true}, {"opt_bkGray", false}};
                s.SetCombo("comboPageSize", 0, "800 * 600");
                if (mode == ConversionMode::Cad2Pdf) {
                    s.SetCombo("comboOutputQuality", 3, "600DPI");
                } else {
                    s.SetCombo("comboOutputType", 0, "PNG");
                }
                break;
            case ConversionMode::Pdf2Cad:
                s.options = {{"opt_DWG", false}, {"opt_DXF", true},
                             {"opt_Single", true}, {"opt_Multi", false}};
                break;
            default: break;
        }
        return s;
    }

    void SetCombo(const std::string& name, int index, const std::string& text) {
        comboIndexes[name] = index;
        texts[name] = text;
    }
    void RemoveControl(std::string_view name) {
        options.erase(std::string(name));
        texts.erase(std::string(name));
        comboIndexes.erase(std::string(name));
    }
    void UseCustomFolder(const std::string& folder) {
        oldDir = false;
        outPath = folder;
    }

    int CurrentPage() const override { return page; }
    bool CurrentPageExists() const override { return pageExists; }
    std::optional<bool> PageOptionSelected(std::string_view name) const override {
        return Find(options, name);
    }
    std::optional<std::string> PageControlText(std::string_view name) const override {
        return Find(texts, name);
    }
    std::optional<int> PageComboIndex(std::string_view name) const override {
        return Find(comboIndexes, name);
    }
    std::optional<bool> OldDirSelected() const override { return oldDir; }
    std::string OutPathText() const override { return outPath; }

private:
    template <class Map>
    static std::optional<typename Map::mapped_type> Find(const Map& m, std::string_view name) {
        const auto it = m.find(name);
        if (it == m.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace conversion::test
