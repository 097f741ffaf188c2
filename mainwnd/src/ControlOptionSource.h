#pragma once
// The option reader's view of the live controls: the current mode page of
// "tab_outfileext_cad2other", and the window-wide output-folder controls.
#include "conversion/OptionSource.h"

namespace ui {
class Control;
class TabLayout;
class Window;
}  // namespace ui

namespace mainwnd {

class ControlOptionSource final : public conversion::OptionSource {
public:
    ControlOptionSource(const ui::Window& window, ui::TabLayout* modeTab, ui::Control* outPath)
        : m_window(window), m_modeTab(modeTab), m_outPath(outPath) {}

    int CurrentPage() const override;
    bool CurrentPageExists() const override;
    std::optional<bool> PageOptionSelected(std::string_view name) const override;
    std::optional<std::string> PageControlText(std::string_view name) const override;
    std::optional<int> PageComboIndex(std::string_view name) const override;
    std::optional<bool> OldDirSelected() const override;
    std::string OutPathText() const override;

private:
    ui::Control* PageControl(std::string_view name) const;

    const ui::Window& m_window;
    ui::TabLayout* m_modeTab;
    ui::Control* m_outPath;
};

// The control named `name` inside the current page of the mode tab, or nullptr.
ui::Control* FindOnModePage(ui::TabLayout* modeTab, std::string_view name);

}  // namespace mainwnd
