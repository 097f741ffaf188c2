#pragma once
// What the option reader needs of the window's controls. The window adapts its real
// controls to this; tests give a map.
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

class OptionSource {
public:
    virtual ~OptionSource() = default;

    // Selected page of "tab_outfileext_cad2other"; -1 for none.
    virtual int CurrentPage() const = 0;
    // Whether the container of that page exists.
    virtual bool CurrentPageExists() const = 0;

    // Controls found by name inside the current page only; nullopt when missing.
    virtual std::optional<bool> PageOptionSelected(std::string_view name) const = 0;
    virtual std::optional<std::string> PageControlText(std::string_view name) const = 0;
    // A combo's selected index (-1 when nothing is selected).
    virtual std::optional<int> PageComboIndex(std::string_view name) const = 0;

    // Window-wide "opt_OldDir"; nullopt when missing.
    virtual std::optional<bool> OldDirSelected() const = 0;
    // Window-wide "outpath"; empty when missing.
    virtual std::string OutPathText() const = 0;
};

}  // namespace conversion
